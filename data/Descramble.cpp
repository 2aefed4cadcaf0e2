// The keyless transform of the archive directory, the archive members and the
// script file: swap each byte pair, then invert every byte. It is its own
// inverse, so the same routine scrambles data for the archive.
#include "engine/Operations.h"

#include <cstring>

void descramble(const uint8_t* src, uint8_t* dst, size_t n) {
    const size_t paired = n & ~static_cast<size_t>(1);
    // Eight bytes at a time (a background is over a megabyte): four pairs
    // swapped and inverted in one word. Each word and pair is read whole
    // before it is written, so src == dst works too.
    constexpr uint64_t kLow = 0x00FF00FF00FF00FFull;
    size_t k = 0;
    // Sixteen at a time with the compiler's vector types, as eight pairs
    // rotated by a byte.
    using Pairs8 = uint16_t __attribute__((vector_size(16)));
    for (; k + 16 <= paired; k += 16) {
        Pairs8 v;
        std::memcpy(&v, src + k, sizeof v);
        v = ~v;
        v = (v << 8) | (v >> 8);
        std::memcpy(dst + k, &v, sizeof v);
    }
    for (; k + 8 <= paired; k += 8) {
        uint64_t v;
        std::memcpy(&v, src + k, 8);
        v = ~v;
        v = ((v & kLow) << 8) | ((v >> 8) & kLow);
        std::memcpy(dst + k, &v, 8);
    }
    for (; k < paired; k += 2) {
        const uint8_t a = src[k];
        const uint8_t b = src[k + 1];
        dst[k] = static_cast<uint8_t>(~b);
        dst[k + 1] = static_cast<uint8_t>(~a);
    }
    if (n & 1) dst[n - 1] = static_cast<uint8_t>(~src[n - 1]);
}
