// The run loop: read a token, turn it into an opcode, dispatch it, until a
// command says the script must wait.
//
// The language lets a script loop without ever waiting (a jump or a call back
// to itself with no message, wait or stop between). Such a loop is kept, but
// the host hears of the work: of every token read (headless, a run that reads
// its token budget while the virtual clock stands still ends there, as at the
// time limit) and after every command (on the desktop, once a quarter of a
// second has passed without a wait, the window's events are handled, and a
// quit request or Escape gets the usual exit question). After every command,
// not every few thousand: one command may draw whole screens, and a slice of
// thousands of them could keep the window deaf for minutes.
#include "script/Interpreter.h"

#include <algorithm>
#include <cstdint>

namespace {

bool isSectionMarker(const char* t) { return t[0] == '1' && t[1] == '4' && t[2] == '7' && t[3] == 0; }

// A command has run without waiting. When the host has taken in the window's
// events, looks for a quit request or Escape in what it has queued; key
// presses made while the script runs are dropped anyway when it stops, so all
// of them are taken.
void answerWhileRunning(Script& e) {
    const uint64_t tokens = e.host.tokensSinceWait();
    if (!e.host.scriptRunning(static_cast<uint32_t>(std::min<uint64_t>(tokens, UINT32_MAX)))) return;
    plat::Msg msg;
    bool ask = e.host.peekMessage(msg, plat::kNoWindow, plat::WM_QUIT, plat::WM_QUIT, plat::PM_REMOVE);
    while (e.host.peekMessage(msg, plat::kNoWindow, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE))
        ask = ask || msg.wParam == plat::VK_ESCAPE;
    if (!ask) return;
    confirmExit(e);
    // A confirmed exit cannot wait for the loop to end: the program ends here,
    // as it would after the main loop.
    if (!e.mainLoopActive) exitEngine(e, 0);
}

}  // namespace

void runScript(Script& e) {
    e.prevInputMode = e.inputMode;
    e.inputMode = 4;
    if (e.blinkTimer) e.blinkTimer->setEnabled(false);

    ExeScr& x = e.execState;
    for (bool first = true;; first = false) {
        if (!first) answerWhileRunning(e);
        // At the end of the text there is nothing left to run: the loop stops
        // and the program waits for the player (who can still quit) instead of
        // reading the zero bytes after the text one by one.
        if (!x.scriptPos || *x.scriptPos == 0) return;
        x.scriptPos = readToken(e, e.token, x.scriptPos, 0, true);
        if (isSectionMarker(e.token)) {
            // A section marker: its name is read and dropped, and execution
            // runs on into the section.
            x.scriptPos = readToken(e, e.token, x.scriptPos, 0, true);
            continue;
        }
        if (!dispatchCommand(e, opcodeOf(e.token))) return;
    }
}

void runRegionScript(Script& e, ScriptPos pos) {
    storeReturn(e);
    static const std::string regionHead = "RGNSCRIPT";
    e.execState.curHead = regionHead;
    e.execState.scriptPos = pos;
    e.execState.prevScriptPos = nullptr;
    runScript(e);
}
