// The player executable may.
#include "player/Watchers.h"
#include "app/PlayGame.h"
