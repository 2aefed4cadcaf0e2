// A platform file that knows the game.
#include "engine/Script.h"
