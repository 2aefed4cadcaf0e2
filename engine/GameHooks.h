// What the game tells whoever watches it from outside (the player layer in
// player/ registers these). The game never knows who listens: it only calls
// the hooks that are set, and an unset hook costs one test of an empty
// std::function. A hook may read the engine but must not change what the
// game does; a watcher acts only as a person could (a queued click or key)
// or, at a wait for the player, by taking or restoring a whole snapshot.
#pragma once

#include <functional>
#include <string>
#include <vector>

class Script;

// The kinds of wait where the game stands still until the player acts.
enum class PlayerWait {
    Click,    // a message's click wait (input mode 1)
    Choice,   // a choice menu: its lines wait on regions
    Regions,  // a wait on buttons or regions (a title screen)
};

struct GameHooks {
    // A message was drawn in the text window; the text is CP932 with the
    // names filled in, exactly as shown.
    std::function<void(Script&, const std::string& text)> messageShown;
    // The game begins to wait for the player, and the wait ends (the
    // player's input is about to be acted on, or the wait was left).
    // A wait begins where the script stops for the player (a message that
    // waits, 550, a choice menu, 3333, 21470) and ends where the player's
    // click or key makes it move on. A region's hover script that stops
    // begins a new wait in place of the open one, with no end between.
    std::function<void(Script&, PlayerWait)> playerWaitBegan;
    std::function<void(Script&)> playerWaitEnded;
    // A choice menu was shown: its group name and its lines' texts (CP932)
    // in line order.
    std::function<void(Script&, const std::string& group, const std::vector<std::string>& lines)> choiceShown;
    // A picture was put on the screen (a background, an effect picture, the
    // viewer's picture): the command's picture name as the script gave it.
    std::function<void(Script&, const std::string& name)> pictureShown;
};
