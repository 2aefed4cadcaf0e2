// Commands 2841 and 2842: show a choice menu and wait for the player to pick
// an option (input mode 2).
#include "text/Choices.h"

bool cmdChoicesClosing(Script& e) {  // 2841: name, order flag, close flag
    showChoices(e, true);
    if (e.hooks.playerWaitBegan) e.hooks.playerWaitBegan(e, PlayerWait::Choice);
    return false;
}

bool cmdChoices(Script& e) {  // 2842: name, order flag
    showChoices(e, false);
    if (e.hooks.playerWaitBegan) e.hooks.playerWaitBegan(e, PlayerWait::Choice);
    return false;
}
