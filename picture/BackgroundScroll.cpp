// The scroll phase of the background command (2315): two automatic passes
// to the far edge and back, pointer control, and a glide to the edge the
// mode chooses. Every turn of a loop is one frame; time too short for a
// whole step is carried to the next turn, so the speeds hold whatever the
// length of the frames.
#include "picture/PictureParts.h"

namespace picture {

namespace {

// Where the pointer goes when pointer control starts: 12 pixels beyond the
// neutral point (320, 240) along the axis, the other coordinate estimated
// from the window's corner.
void placePointer(Script& e, const Scroll& s, int k) {
    if (!e.mainForm) return;
    const int left = e.mainForm->left(), top = e.mainForm->top();
    if (s.horizontal) {
        const int n = e.fullScreen ? 0 : e.frameWidth;
        e.host.setCursorPos(left + n + 320 + k, top + 240);
    } else {
        const int m = e.fullScreen ? 0 : e.frameWidth + e.menuHeight;
        e.host.setCursorPos(left + 320, top + m + 240 + k);
    }
}

}  // namespace

void backgroundScroll(Script& e, const plat::Picture& source, int32_t mode, int32_t offset) {
    plat::Host& host = e.host;
    setAutoPopup(e, false);
    // Mode 1 starts at the top or left and ends there; every other mode,
    // like -1, starts and ends at the bottom or right.
    const bool fromStart = mode == 1;
    Scroll s = makeScroll(source, source.width() > kScreenW);
    s.pos = fromStart ? -int64_t(offset) : s.length + offset - s.extent;
    int64_t direction = fromStart ? 1 : -1;

    // Two automatic passes at 0.25 pixel per millisecond.
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t t = host.tickCount();
        direction = -direction;
        int64_t step = s.horizontal ? 4 : 2;
        for (;;) {
            const int64_t from = s.pos;
            s.pos += step * direction;
            const uint32_t now = host.tickCount();
            step = (now - t) / 4;
            t += static_cast<uint32_t>(step) * 4;  // the remainder counts next turn
            if (s.reachEdge()) break;
            if (s.horizontal) {
                plat::Msg msg;
                if (host.peekMessage(msg, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) {
                    host.translateMessage(msg);
                    host.dispatchMessage(msg);
                }
            }
            drawScrolled(e, source, s);
            if (drainPointPassed(from, s.pos)) drainMessages(e);
            host.frame();
        }
        drawScrolled(e, source, s);
    }
    drawAt(e.backBuffer, source, 0, 0);

    const int k = fromStart ? 12 : -12;
    placePointer(e, s, k);
    uint32_t t = host.tickCount();
    pointerControl(e, source, s, PointerRule{320, 240, 6, 4}, t);

    // The glide at 0.5 pixel per millisecond.
    int64_t step = 1;
    for (;;) {
        const int64_t from = s.pos;
        s.pos += fromStart ? step : -step;
        const uint32_t now = host.tickCount();
        step = (now - t) / 2;
        t += static_cast<uint32_t>(step) * 2;
        if (s.reachEdge()) break;
        drawScrolled(e, source, s);
        if (drainPointPassed(from, s.pos)) drainMessages(e);
        host.frame();
    }
    setAutoPopup(e, true);
    drawScrolledOnBackBuffer(e, source, s);
    s.drawn = false;
    drawScrolled(e, source, s);
    host.flush();
}

}  // namespace picture
