#include "player/Watchers.h"

#include "engine/Script.h"

namespace player {

namespace {

// The hook that calls `field` of every watcher that set it, or an empty hook
// when none did (so the game pays nothing for an event nobody wants).
template <typename Hook, typename... Args>
Hook fanOut(const Watchers& watchers, Hook GameHooks::*field) {
    bool wanted = false;
    for (const GameHooks& w : watchers.all) wanted = wanted || bool(w.*field);
    if (!wanted) return {};
    return [&watchers, field](Args... args) {
        for (const GameHooks& w : watchers.all)
            if (w.*field) (w.*field)(args...);
    };
}

}  // namespace

void attachWatchers(Script& e, const Watchers& watchers) {
    GameHooks& h = e.hooks;
    h.messageShown = fanOut<decltype(h.messageShown), Script&, const std::string&>(watchers, &GameHooks::messageShown);
    h.playerWaitBegan = fanOut<decltype(h.playerWaitBegan), Script&, PlayerWait>(watchers, &GameHooks::playerWaitBegan);
    h.playerWaitEnded = fanOut<decltype(h.playerWaitEnded), Script&>(watchers, &GameHooks::playerWaitEnded);
    h.choiceShown = fanOut<decltype(h.choiceShown), Script&, const std::string&, const std::vector<std::string>&>(
        watchers, &GameHooks::choiceShown);
    h.pictureShown = fanOut<decltype(h.pictureShown), Script&, const std::string&>(watchers, &GameHooks::pictureShown);
}

void detachWatchers(Script& e) { e.hooks = GameHooks{}; }

}  // namespace player
