// Commands 984 (a message that waits for a click), 988 (a message that does
// not wait) and 1470 (close the text window).
#include "engine/Operations.h"

#include <cstring>

namespace {

void showAndArm(Script& e) {
    displayMessage(e, std::string(e.token, strnlen(e.token, sizeof e.token)));
    e.cursorPhase = true;
    e.blinkTimer->setEnabled(true);
    e.prevInputMode = e.inputMode;
    e.inputMode = 0;
}

}  // namespace

bool cmdMessage(Script& e) {
    // The token just read is the text itself.
    showAndArm(e);
    if (e.hooks.playerWaitBegan) e.hooks.playerWaitBegan(e, PlayerWait::Click);
    return false;
}

bool cmdMessageGoOn(Script& e) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    showAndArm(e);
    return true;
}

bool cmdCloseTextWindow(Script& e) {
    closeTextWindow(e);
    return true;
}
