// The two tints of a choice option's background.
#include "text/Choices.h"

// Tints both pictures in place in a single pass. If their sizes differ, neither is changed. A
// picture less than 11 rows high has no row to tint.
void tintChoiceLooks(plat::Picture& normal, plat::Picture& highlighted) {
    const int w = normal.width(), h = normal.height();
    if (highlighted.width() != w || highlighted.height() != h) return;
    for (int y = 5; y <= h - 6; ++y) {
        uint32_t* a = normal.scanLine(y);
        uint32_t* b = highlighted.scanLine(y);
        for (int x = 3; x < w; ++x) {
            const uint32_t red = (a[x] >> 16) & 0xFF, green = (a[x] >> 8) & 0xFF, blue = a[x] & 0xFF;
            a[x] = 0xFF000000u | (timesPointSix(red) << 16) | (timesPointSix(green) << 8) | timesHalf(blue);
            const uint32_t redB = (b[x] >> 16) & 0xFF;
            // The mask clears the red byte alone, so green, blue and the top byte stay.
            b[x] = (b[x] & 0xFF00FFFFu) | (timesHalf(redB) << 16);
        }
    }
}

static_assert(timesPointSix(255) == 152 && timesPointSix(10) == 5 && timesPointSix(5) == 2 && timesPointSix(0) == 0);
static_assert(timesHalf(255) == 127);
