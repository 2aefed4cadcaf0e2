// The eight 8 x 8 fade patterns, cut from the "feadpat.dat" picture.
#include "engine/Operations.h"

void cutFadePatterns(Script& e, const uint8_t* buffer128) {
    plat::MemoryStream stream;
    stream.write(buffer128, 128);
    stream.seek(0);
    for (plat::Picture& pattern : e.fadePatterns) pattern.setSize(8, 8);
    plat::Picture strip(64, 8);
    // A buffer that holds no valid picture leaves the patterns black.
    if (!strip.loadFromStream(stream)) return;
    for (int i = 0; i < 8; ++i)
        e.fadePatterns[i].copyRect({0, 0, 8, 8}, strip, {8 * i, 0, 8 * i + 8, 8});
}
