// What the files of command 6542 share: reading the command (Sequence.cpp),
// composing the slots (SequenceCompose.cpp), the row and column effects
// (SequenceEffects.cpp) and the dither fade (DitherFade.cpp).
#pragma once

#include "engine/Operations.h"

#include <array>
#include <cstdint>

// Where one slot's picture lies on the screen.
struct SlotPlace {
    int32_t x = 0, y = 0, w = 0, h = 0;
    plat::Rect rect() const { return {x, y, x + w, y + h}; }
};

// The places of the slots of seqList, in list order; count says how many.
struct SequencePlaces {
    std::array<SlotPlace, 5> at;
    int count = 0;
};

// Makes each slot picture of seqList show what its rectangle shows once the
// whole sequence is drawn, and records the places. `composite` and `strip`
// are the command's two working pictures.
SequencePlaces composeSequence(Script& e, plat::Picture& composite, plat::Picture& strip);

// Reveals the composed slots with effect `type`; any type but 0 to 4 and 10
// draws nothing.
void playSequenceEffect(Script& e, const SequencePlaces& places, int32_t type, int32_t delay, plat::Picture& composite,
                        plat::Picture& strip);

// Type 10: the eight-step fade through the fade patterns, mixing with
// working pictures m and n.
void ditherFade(Script& e, const SequencePlaces& places, int32_t delay, plat::Picture& m, plat::Picture& n);

// The slot picture of list entry i (the list holds `places.count` entries).
inline plat::Picture& slotPicture(Script& e, int i) { return e.seqList[static_cast<size_t>(i)]->picture; }

// A busy wait of ms milliseconds that takes no messages; a wait of 0 or less
// only shows what was drawn.
inline void sequenceWait(Script& e, int32_t ms) { e.host.busyWait(ms > 0 ? static_cast<uint32_t>(ms) : 0u); }
