// A game file that includes player/.
#include "player/Watchers.h"
