// The run-time library's rand/srand, with its exact arithmetic.
#include "engine/Operations.h"

void seedRandom(Script& e, uint32_t seed) {
    e.randomState = seed;
    nextRandom(e);  // seeding makes one draw whose value is discarded
}

int32_t nextRandom(Script& e) {
    e.randomState = e.randomState * 22695477u + 1u;
    return static_cast<int32_t>((e.randomState >> 16) & 0x7FFFu);
}
