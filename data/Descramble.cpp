// The keyless transform of the archive directory, the archive members and the
// script file: swap each byte pair, then invert every byte. It is its own
// inverse, so the same routine scrambles data for the archive.
#include "engine/Operations.h"

void descramble(const uint8_t* src, uint8_t* dst, size_t n) {
    const size_t paired = n & ~static_cast<size_t>(1);
    // Read both bytes before writing so that src == dst works too.
    for (size_t k = 0; k < paired; k += 2) {
        const uint8_t a = src[k];
        const uint8_t b = src[k + 1];
        dst[k] = static_cast<uint8_t>(~b);
        dst[k + 1] = static_cast<uint8_t>(~a);
    }
    if (n & 1) dst[n - 1] = static_cast<uint8_t>(~src[n - 1]);
}
