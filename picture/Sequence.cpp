// Command 6542: up to five sprites revealed with one effect.
#include "engine/Operations.h"

bool cmdSequence(Script& e) { return cmdNotBuilt(e, 6542); }
