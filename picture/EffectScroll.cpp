// Scrolling effectPicture (the picture of the last transition to a picture):
// mode 3 of the screen effects, and the scroll after a transition to a tall
// or wide picture. Every turn of a loop is one frame; time too short for a
// whole step is carried to the next turn.
#include "picture/PictureParts.h"

#include <cstdlib>

namespace picture {

namespace {

// Kinds 1 and 2 scroll vertically from the top or the bottom, 3 and 4
// horizontally from the left or the right.
struct EffectScroll {
    Scroll s;
    int64_t direction = 1;
    int k = 12;  // where the pointer lands beyond the neutral point
    int64_t step = 2;
    uint32_t t = 0;
};

EffectScroll setUp(Script& e, int kind) {
    EffectScroll es;
    es.s = makeScroll(e.effectPicture, kind >= 3);
    if (kind == 2 || kind == 4) {
        es.s.pos = es.s.length - es.s.extent;
        es.direction = -1;
        es.k = -12;
    }
    es.t = e.host.tickCount();
    return es;
}

void placePointer(Script& e, const EffectScroll& es) {
    if (!e.mainForm) return;
    const int left = e.mainForm->left(), top = e.mainForm->top();
    const int m = e.fullScreen ? 0 : e.frameWidth + e.menuHeight;
    if (es.s.horizontal)
        e.host.setCursorPos(left + 400 + es.k, top + m + 300);
    else
        e.host.setCursorPos(left + 400, top + m + 300 + es.k);
}

// The end of a scroll: the last position on the back buffer, then on the
// window even when it was drawn there already.
void finishScroll(Script& e, const plat::Picture& picture, Scroll& s) {
    drawScrolledOnBackBuffer(e, picture, s);
    s.drawn = false;
    drawScrolled(e, picture, s);
    e.host.flush();
}

}  // namespace

void interactiveScroll(Script& e, int kind) {
    plat::Host& host = e.host;
    const plat::Picture& picture = e.effectPicture;
    EffectScroll es = setUp(e, kind);
    Scroll& s = es.s;

    // Two automatic passes at 0.25 pixel per millisecond.
    for (int pass = 0; pass < 2; ++pass) {
        es.t = host.tickCount();
        es.direction = -es.direction;
        for (;;) {
            const int64_t from = s.pos;
            s.pos += es.step * es.direction;
            const uint32_t now = host.tickCount();
            es.step = (now - es.t) / 4;
            es.t += static_cast<uint32_t>(es.step) * 4;  // the remainder counts next turn
            if (s.reachEdge()) {
                es.step = 2;
                break;
            }
            drawScrolled(e, picture, s);
            if (drainPointPassed(from, s.pos)) drainMessages(e);
            host.frame();
        }
        drawScrolled(e, picture, s);
    }
    drawAt(e.backBuffer, picture, 0, 0);

    placePointer(e, es);
    pointerControl(e, picture, s, PointerRule{400, 300, 6, 4}, es.t);

    // The glide at 0.5 pixel per millisecond, on in the direction of the
    // second pass.
    es.step = 2;
    for (;;) {
        const int64_t from = s.pos;
        s.pos += es.step * es.direction;
        const uint32_t now = host.tickCount();
        es.step = (now - es.t) / 2;
        es.t += static_cast<uint32_t>(es.step) * 2;
        if (s.reachEdge()) break;
        drawScrolled(e, picture, s);
        if (drainPointPassed(from, s.pos)) drainMessages(e);
        host.frame();
    }
    finishScroll(e, picture, s);
}

void fixedDistanceScroll(Script& e, int kind, int32_t start, int32_t distance) {
    plat::Host& host = e.host;
    const plat::Picture& picture = e.effectPicture;
    EffectScroll es = setUp(e, kind);
    Scroll& s = es.s;
    // From offset start to offset start + distance at 0.25 pixel per
    // millisecond, whatever the picture's edges.
    s.pos = -int64_t(start);
    es.direction = distance > 0 ? -1 : 1;
    const int64_t length = std::llabs(int64_t(distance));
    int64_t travelled = 0;
    es.step = 2;
    for (;;) {
        const int64_t from = s.pos;
        s.pos += es.step * es.direction;
        travelled += es.step;
        const uint32_t now = host.tickCount();
        es.step = (now - es.t) / 4;
        es.t += static_cast<uint32_t>(es.step) * 4;
        if (travelled >= length) {
            s.pos = -(int64_t(start) + distance);
            break;
        }
        drawScrolled(e, picture, s);
        if (drainPointPassed(from, s.pos)) drainMessages(e);
        host.frame();
    }
    finishScroll(e, picture, s);
}

void effectScroll(Script& e) {
    const int32_t kind = readNumber(e);
    const int32_t start = readNumber(e);
    const int32_t distance = readNumber(e);
    e.host.traceEvent("effect", {{"mode", 3}, {"kind", kind}, {"start", start}, {"distance", distance}});
    // Kinds 2 and 4 as they are; any other kind up to 2 acts as 1, any
    // other above 2 as 3.
    const int k = kind == 2 || kind == 4 ? kind : (kind <= 2 ? 1 : 3);
    if (start == -1)
        interactiveScroll(e, k);
    else
        fixedDistanceScroll(e, k, start, distance);
}

}  // namespace picture
