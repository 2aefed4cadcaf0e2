// Command 19101: flash, transition to a picture or a colour, scroll.
#include "engine/Operations.h"

bool cmdScreenEffect(Script& e) { return cmdNotBuilt(e, 19101); }
