// The engine's life on a host, from its start to the end of the story: the
// part of the process entry that a test can also run with watchers attached.
#pragma once

#include "app/StartPoint.h"
#include "engine/Script.h"
#include "platform/Host.h"

#include <functional>

// Makes the engine on `host`, lets `beforeStart` attach whoever watches it,
// runs the windows and the story, and ends the engine. Returns the exit
// status (a story that ends by itself leaves the process from inside).
struct PlayOptions {
    bool headless = false;
    StartPoint start;         // where the story starts (its first section by default)
    std::string watchSource;  // the script source reloaded when it changes, or empty
};
int playGame(plat::Host& host, const PlayOptions& options, const std::function<void(Script&)>& beforeStart = {});
