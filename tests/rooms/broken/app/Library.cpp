// The library part of app/ may not include player/.
#include "player/Watchers.h"
