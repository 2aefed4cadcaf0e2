// player/ may use the game.
#include "engine/Script.h"
#include "text/Choices.h"
