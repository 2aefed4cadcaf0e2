// The small control commands: input-mode bookkeeping, the text window's
// cached backdrop, whether full screen is allowed, stops and the end.
#include "script/Interpreter.h"

bool cmdClearInputMode(Script& e) {  // 550
    e.prevInputMode = e.inputMode;
    e.inputMode = 0;
    if (e.hooks.playerWaitBegan) e.hooks.playerWaitBegan(e, PlayerWait::Click);
    return false;
}

bool cmdForgetTextWindow(Script& e) {  // 1990
    e.textWindowCached = false;
    return true;
}

bool cmdForbidFullScreen(Script& e) {  // 2630
    e.fullScreenAllowed = false;
    if (e.fullScreen) leaveFullScreen(e);
    return true;
}

bool cmdAllowFullScreen(Script& e) {  // 2633
    e.fullScreenAllowed = true;
    return true;
}

bool cmdEndProcess(Script& e) {  // 3230
    // At once: no question, and full screen is not left first.
    exitEngine(e, 0);
}

// 3333 only stops; the click step refuses to resume right after it (see
// InputModes.cpp), so only a region click moves on.
bool cmdHold(Script& e) {
    if (e.hooks.playerWaitBegan) e.hooks.playerWaitBegan(e, PlayerWait::Regions);
    return false;
}

bool cmdStop(Script& e) {  // 21470
    if (e.hooks.playerWaitBegan) e.hooks.playerWaitBegan(e, PlayerWait::Regions);
    return false;
}
