// The run loop: read a token, turn it into an opcode, dispatch it, until a
// command says the script must wait.
#include "script/Interpreter.h"

namespace {

bool isSectionMarker(const char* t) { return t[0] == '1' && t[1] == '4' && t[2] == '7' && t[3] == 0; }

}  // namespace

void runScript(Script& e) {
    e.prevInputMode = e.inputMode;
    e.inputMode = 4;
    if (e.blinkTimer) e.blinkTimer->setEnabled(false);

    ExeScr& x = e.execState;
    for (;;) {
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
