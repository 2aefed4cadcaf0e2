// Command 2315: a background with a transition and an optional scroll phase.
#include "engine/Operations.h"

bool cmdShowBackground(Script& e) { return cmdNotBuilt(e, 2315); }
