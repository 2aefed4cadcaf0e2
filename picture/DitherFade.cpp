// The dither fade of a sequence (type 10): eight steps, each switching the
// pixels where fade pattern s is white from the screen to the slot picture.
// The mix is made with the raster operations of the canvas:
//   M = pattern AND picture            (fill with the brush, SRCAND)
//   N = screen AND NOT pattern         (fill with the brush, SRCERASE)
//   M = M OR N                         (SRCPAINT)
// The pattern grid starts at each picture's own top-left corner.
#include "picture/Sequence.h"

namespace {

void fillWithPattern(Script& e, plat::Picture& p, int32_t w, int32_t h) {
    p.setSize(w, h);
    p.brushPattern = &e.patternBrush;
    p.fillRect({0, 0, w, h});
}

void resetCanvas(plat::Picture& p) {
    p.copyMode = plat::CopyMode::SrcCopy;
    p.brushPattern = nullptr;
}

void buildMixedPicture(Script& e, const SlotPlace& place, const plat::Picture& picture, plat::Picture& m,
                       plat::Picture& n) {
    m.transparent = n.transparent = false;
    fillWithPattern(e, m, place.w, place.h);
    m.copyMode = plat::CopyMode::SrcAnd;
    m.draw(0, 0, picture);
    resetCanvas(m);

    fillWithPattern(e, n, place.w, place.h);
    n.copyMode = plat::CopyMode::SrcErase;
    n.copyRect({0, 0, place.w, place.h}, e.backBuffer, place.rect());
    resetCanvas(n);

    m.copyMode = plat::CopyMode::SrcPaint;
    m.draw(0, 0, n);
    m.copyMode = plat::CopyMode::SrcCopy;
}

}  // namespace

void ditherFade(Script& e, const SequencePlaces& places, int32_t delay, plat::Picture& m, plat::Picture& n) {
    for (const plat::Picture& pattern : e.fadePatterns) {
        e.patternBrush.assign(pattern);
        for (int i = 0; i < places.count; ++i) {
            const SlotPlace& p = places.at[static_cast<size_t>(i)];
            buildMixedPicture(e, p, slotPicture(e, i), m, n);
            e.backBuffer.draw(p.x, p.y, m);
            if (e.mainForm) e.mainForm->canvas().draw(p.x, p.y, m);
        }
        sequenceWait(e, delay);
    }
}
