// The input modes and their steps: what a click, the space key, the escape
// key or a quit request does while the script waits. The main loop calls the
// installed step; each takes at most one message and says whether it did.
#include "script/Interpreter.h"
#include "platform/files/Codepage.h"

namespace {

bool takeMessage(Script& e, plat::Msg& msg) {
    if (!e.host.peekMessage(msg, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) return false;
    e.host.translateMessage(msg);
    e.host.dispatchMessage(msg);
    return true;
}

// Removes every pending message in [first, last] without dispatching it.
void discardMessages(Script& e, uint32_t first, uint32_t last) {
    plat::Msg msg;
    while (e.host.peekMessage(msg, plat::kNoWindow, first, last, plat::PM_REMOVE)) {
    }
}

// The digits that begin one byte after where the last token read began. A
// stop by 3333 written right after one separator byte leaves them reading
// 3333, and then a click does not resume the script.
bool heldBy3333(const Script& e) {
    ScriptPos prev = e.execState.prevScriptPos;
    if (!prev) return false;
    // The text buffer ends in zero bytes, so the number ends inside it.
    if (prev + 1 >= textLimit(e, prev)) return false;
    return tokenNumber(prev + 1) == 3333;
}

void continueScript(Script& e, bool fromSpace) {
    plat::Host& host = e.host;
    if (e.hoverRegion.hoverValid)
        regionClick(e, false);
    else if (!heldBy3333(e)) {
        if (e.hooks.playerWaitEnded) e.hooks.playerWaitEnded(e);
        runScript(e);
    }

    // Key presses made while the script ran do not count.
    discardMessages(e, plat::WM_KEYDOWN, plat::WM_KEYDOWN);
    if (fromSpace) discardMessages(e, plat::WM_MOUSEFIRST, plat::WM_MOUSELAST);
    // After a click its button-up (and any pointer moves) are handled here.
    plat::Msg msg;
    while (host.peekMessage(msg, plat::kNoWindow, plat::WM_MOUSEFIRST, plat::WM_MOUSELAST, plat::PM_NOREMOVE)) {
        setInputMode(e, 4);
        if (!host.peekMessage(msg, plat::kNoWindow, plat::WM_MOUSEFIRST, plat::WM_MOUSELAST, plat::PM_REMOVE)) break;
        host.translateMessage(msg);
        host.dispatchMessage(msg);
    }
    setInputMode(e, 1);
}

}  // namespace

void setInputMode(Script& e, uint8_t mode) {
    e.prevInputMode = e.inputMode;
    e.inputMode = mode;
    switch (mode) {
    case 1: e.inputStep = clickStep; break;
    case 2: e.inputStep = regionStep; break;
    case 3: e.inputStep = idleStep; break;
    case 4: e.inputStep = busyStep; break;
    default: break;  // bookkeeping only: the installed step stays
    }
}

void confirmExit(Script& e) {
    static const std::string text = plat::cp932("終了します");
    if (engineMessageBox(e, text, "MESSAGE", plat::MB_OKCANCEL) != plat::IDOK) return;
    e.mainLoopActive = false;
    if (e.fullScreen) leaveFullScreen(e);
    e.host.postQuitMessage();
}

void regionClick(Script& e, bool fromRegionStep) {
    // Both the script and the action are taken from hoverRegion when they
    // run: the click script may itself change what is hovered.
    if (ScriptPos script = e.hoverRegion.row.clickScript) {
        if (fromRegionStep) setInputMode(e, 1);
        if (e.hooks.playerWaitEnded) e.hooks.playerWaitEnded(e);
        runRegionScript(e, script);
    }
    if (EngineAction action = e.hoverRegion.row.action) action(e);
}

bool clickStep(Script& e) {
    plat::Msg msg;
    if (!takeMessage(e, msg)) return false;
    switch (msg.message) {
    case plat::WM_QUIT:
        confirmExit(e);
        break;
    case plat::WM_KEYDOWN:
        if (msg.wParam == plat::VK_ESCAPE)
            confirmExit(e);
        else if (msg.wParam == plat::VK_SPACE)
            continueScript(e, true);
        break;
    case plat::WM_LBUTTONDOWN:
        continueScript(e, false);
        break;
    default:
        break;
    }
    return true;
}

bool regionStep(Script& e) {
    plat::Msg msg;
    if (!takeMessage(e, msg)) return false;
    const bool space = msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_SPACE;
    if (msg.message == plat::WM_QUIT || (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_ESCAPE)) {
        confirmExit(e);
    } else if (space || msg.message == plat::WM_LBUTTONDOWN) {
        // Outside every region nothing happens, and the mode stays.
        if (e.hoverRegion.hoverValid) regionClick(e, true);
        discardMessages(e, plat::WM_KEYDOWN, plat::WM_KEYDOWN);
    }
    return true;
}

bool idleStep(Script&) { return false; }

bool busyStep(Script& e) {
    plat::Msg msg;
    if (!takeMessage(e, msg)) return false;
    if (msg.message == plat::WM_QUIT) confirmExit(e);
    return true;
}
