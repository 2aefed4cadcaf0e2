// The effects of a sequence: at once, the row and column curtains, the row
// and column blinds, and the dither fade (DitherFade.cpp). The curtains and
// the fade wait without timeScale, the blinds with it.
#include "picture/Sequence.h"

namespace {

// One rectangle of a slot picture onto the window first, then onto the back buffer.
void copyToBoth(Script& e, const plat::Rect& dst, const plat::Picture& src, const plat::Rect& from) {
    if (e.mainForm) e.mainForm->canvas().copyRect(dst, src, from);
    e.backBuffer.copyRect(dst, src, from);
}

void row(Script& e, const SlotPlace& p, const plat::Picture& src, int32_t r) {
    copyToBoth(e, {p.x, p.y + r, p.x + p.w, p.y + r + 1}, src, {0, r, p.w, r + 1});
}

void column(Script& e, const SlotPlace& p, const plat::Picture& src, int32_t c) {
    copyToBoth(e, {p.x + c, p.y, p.x + c + 1, p.y + p.h}, src, {c, 0, c + 1, p.h});
}

void atOnce(Script& e, const SequencePlaces& places) {
    for (int i = 0; i < places.count; ++i) {
        const SlotPlace& p = places.at[static_cast<size_t>(i)];
        e.backBuffer.draw(p.x, p.y, slotPicture(e, i));
        if (e.mainForm) e.mainForm->canvas().draw(p.x, p.y, slotPicture(e, i));
    }
}

// Types 1 and 2: lines k and last - k of every slot, k = 0, 2, 4, ..., until
// a pass finds no slot with k inside it; a wait whenever k reaches a
// multiple of 16.
void curtain(Script& e, const SequencePlaces& places, bool rows, int32_t delay) {
    for (int32_t k = 0;;) {
        bool drew = false;
        for (int i = 0; i < places.count; ++i) {
            const SlotPlace& p = places.at[static_cast<size_t>(i)];
            const int32_t size = rows ? p.h : p.w;
            if (k >= size) continue;
            drew = true;
            const plat::Picture& src = slotPicture(e, i);
            for (int32_t line : {k, size - 1 - k}) {
                if (rows)
                    row(e, p, src, line);
                else
                    column(e, p, src, line);
            }
        }
        if (!drew) return;
        k += 2;
        if (k % 16 == 0) sequenceWait(e, delay);
    }
}

// Types 3 and 4: sixteen passes, pass p drawing lines p, p + 16, p + 32, ...
void blinds(Script& e, const SequencePlaces& places, bool rows, int32_t delay) {
    const int32_t wait = static_cast<int32_t>(static_cast<uint32_t>(delay) * static_cast<uint32_t>(e.timeScale));
    for (int32_t pass = 0; pass < 16; ++pass) {
        for (int i = 0; i < places.count; ++i) {
            const SlotPlace& p = places.at[static_cast<size_t>(i)];
            const plat::Picture& src = slotPicture(e, i);
            const int32_t size = rows ? p.h : p.w;
            for (int32_t line = pass; line < size; line += 16) {
                if (rows)
                    row(e, p, src, line);
                else
                    column(e, p, src, line);
            }
        }
        sequenceWait(e, wait);
    }
}

}  // namespace

void playSequenceEffect(Script& e, const SequencePlaces& places, int32_t type, int32_t delay, plat::Picture& composite,
                        plat::Picture& strip) {
    switch (type) {
    case 0: atOnce(e, places); break;
    case 1: curtain(e, places, true, delay); break;
    case 2: curtain(e, places, false, delay); break;
    case 3: blinds(e, places, false, delay); break;
    case 4: blinds(e, places, true, delay); break;
    case 10: ditherFade(e, places, delay, strip, composite); break;
    default: break;
    }
}
