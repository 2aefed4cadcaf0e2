// A picture larger than the screen, drawn along one axis of the window.
#include "picture/PictureParts.h"

namespace picture {

// pos is the offset at which the picture is drawn, so it runs from 0 down to length - extent: with
// length 640 and extent 1000, from 0 to -360. A position at or past either end is set to that end.
bool Scroll::reachEdge() {
    if (pos <= length - extent) {
        pos = length - extent;
        return true;
    }
    if (pos >= 0) {
        pos = 0;
        return true;
    }
    return false;
}

// band rounds down below zero too, so going from 5 to -5 changes band (0 to -1), where plain
// division would give 0 twice. Landing exactly on a multiple also counts: -75 to -80 stays in band
// -1.
bool drainPointPassed(int64_t from, int64_t to) {
    auto band = [](int64_t p) { return p >= 0 ? p / 80 : -((-p + 79) / 80); };
    return to % 80 == 0 || band(from) != band(to);
}

Scroll makeScroll(const plat::Picture& picture, bool horizontal) {
    Scroll s;
    s.horizontal = horizontal;
    s.length = horizontal ? kScreenW : kScreenH;
    s.extent = horizontal ? picture.width() : picture.height();
    return s;
}

void drawScrolled(Script& e, const plat::Picture& picture, Scroll& s) {
    // The drawn flag forces the first draw, when drawnPos holds no position yet.
    if (s.drawn && s.drawnPos == s.pos) return;
    s.drawn = true;
    s.drawnPos = s.pos;
    plat::Picture* window = windowCanvas(e);
    if (!window) return;
    drawAt(*window, picture, s.horizontal ? s.pos : 0, s.horizontal ? 0 : s.pos);
}

// Draws on every call and leaves s unchanged, so it does not affect what drawScrolled skips.
void drawScrolledOnBackBuffer(Script& e, const plat::Picture& picture, const Scroll& s) {
    drawAt(e.backBuffer, picture, s.horizontal ? s.pos : 0, s.horizontal ? 0 : s.pos);
}

}  // namespace picture
