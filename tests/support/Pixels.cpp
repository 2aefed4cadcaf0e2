/*
 * Compares the sizes first, then each row's bytes at four a pixel, stopping at the first row that
 * differs.
 */
#include "tests/support/Pixels.h"

#include <cstring>

namespace mt {

bool samePixels(const plat::Picture& a, const plat::Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        if (std::memcmp(a.scanLine(y), b.scanLine(y), size_t(a.width()) * 4) != 0) return false;
    return true;
}

}  // namespace mt
