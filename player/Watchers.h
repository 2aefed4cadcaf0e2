// The player's watchers on the game: any number of parties (the backlog, read
// marks, auto-advance, ...) each told of what the game shows through the
// engine's hooks, in the order they were added.
#pragma once

#include "engine/GameHooks.h"

#include <vector>

namespace player {

// Every watcher of one engine. A watcher is a GameHooks of its own: the hooks
// it leaves empty are not called. The list must outlive its attachment.
struct Watchers {
    std::vector<GameHooks> all;
};

// Sets the engine's hooks so that each event reaches every watcher of the
// list in turn; a kind of event no watcher wants leaves its hook empty.
// Watchers added to the list later are reached once attachWatchers runs again;
// a watcher must not change the list while it is being called.
void attachWatchers(Script& e, const Watchers& watchers);

// Empties the engine's hooks: nobody watches any more.
void detachWatchers(Script& e);

}  // namespace player
