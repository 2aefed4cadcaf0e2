// Composing a sequence: every slot picture is made to show what its
// rectangle will show when the sequence is complete (the screen, all the
// sequence's pictures, and this picture on top), so that each effect only
// copies rectangles of the slot pictures.
#include "picture/Sequence.h"

#include <algorithm>

namespace {

// Positions far off the screen are brought nearer, still off it, so that no
// edge of a rectangle overflows; pictures are never 2^30 pixels wide.
int32_t nearPosition(int32_t v) { return std::clamp<int32_t>(v, -(1 << 30), 1 << 30); }

}  // namespace

SequencePlaces composeSequence(Script& e, plat::Picture& composite, plat::Picture& strip) {
    SequencePlaces places;
    while (places.count < static_cast<int>(e.seqSlots.size()) && e.seqList[static_cast<size_t>(places.count)])
        ++places.count;

    composite.assign(e.backBuffer);
    composite.transparent = false;
    composite.copyMode = plat::CopyMode::SrcCopy;
    // Each picture over the screen, its bottom-left pixel's colour transparent.
    for (int i = 0; i < places.count; ++i) {
        const SeqSlot& slot = *e.seqList[static_cast<size_t>(i)];
        plat::Picture& picture = slotPicture(e, i);
        picture.transparent = true;
        picture.transparentMode = plat::TransparentMode::Auto;
        composite.draw(slot.x, slot.y, picture);
    }

    for (int i = 0; i < places.count; ++i) {
        const SeqSlot& slot = *e.seqList[static_cast<size_t>(i)];
        plat::Picture& picture = slotPicture(e, i);
        SlotPlace& place = places.at[static_cast<size_t>(i)];
        place = {nearPosition(slot.x), nearPosition(slot.y), picture.width(), picture.height()};

        strip.assign(picture);
        strip.setTransparentColour(plat::clLime);
        strip.transparent = true;
        picture.transparent = false;
        picture.copyMode = plat::CopyMode::SrcCopy;
        picture.copyRect({0, 0, place.w, place.h}, composite, place.rect());
        picture.draw(0, 0, strip);
    }
    return places;
}
