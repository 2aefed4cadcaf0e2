// The transitions of the screen effects (19101 mode 2), by effect number,
// with the speed arguments the script gives. These waits are not scaled.
#include "picture/PictureParts.h"

namespace picture {

namespace {

uint32_t delay(int32_t d) { return d > 0 ? static_cast<uint32_t>(d) : 0; }

}  // namespace

bool readEffectTransition(Script& e, int32_t effect, Transition& out) {
    switch (effect) {
    case 0: out = wholeScreen(FirstTarget::BackBuffer); break;
    case 1:
    case 2: {
        // g = 0 waits only after the first step: no step number is a
        // multiple of 0 but 0 itself.
        const int64_t g = readNumber(e);
        out = pairsFromBothEnds(effect == 1 ? Axis::Rows : Axis::Columns, 2 * g, 10);
        out.alternation = Alternation::StepByStep;
        break;
    }
    case 3: out = blinds({Axis::Columns}, delay(readNumber(e))); break;
    case 4: out = blinds({Axis::Rows}, delay(readNumber(e))); break;
    case 5:
    case 6: {
        const int32_t d = readNumber(e);
        const bool mirrored = readNumber(e) != 1;
        out = effect == 5 ? bands(Axis::Columns, 66, mirrored, delay(d)) : bands(Axis::Rows, 54, mirrored, delay(d));
        break;
    }
    case 7: out = blinds({Axis::Columns, Axis::Rows}, delay(readNumber(e))); break;
    case 8: {
        const int32_t d = readNumber(e);
        loadMember(e, "bindat.dat", e.workStream);
        out = tiles(readTileOrder(e.workStream), 20, delay(d));
        break;
    }
    default: return false;
    }
    return true;
}

}  // namespace picture
