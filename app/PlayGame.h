// The engine's life on a host, from its start to the end of the story: the
// part of the process entry that a test can also run with watchers attached.
#pragma once

#include "engine/Script.h"
#include "platform/Host.h"

#include <functional>

// Makes the engine on `host`, lets `beforeStart` attach whoever watches it,
// runs the windows and the story, and ends the engine. Returns the exit
// status (a story that ends by itself leaves the process from inside).
int playGame(plat::Host& host, bool headless, const std::function<void(Script&)>& beforeStart = {});
