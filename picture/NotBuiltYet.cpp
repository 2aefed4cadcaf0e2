// Placeholders until the picture commands are written.
#include "engine/Operations.h"

void loadFadePatterns(Script&, uint8_t*) {}
