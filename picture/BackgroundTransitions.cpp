// The transitions of the background command (2315), by effect number. The
// waits are scaled by the engine's time scale, except the short sleeps of
// the tile transition.
#include "picture/PictureParts.h"

namespace picture {

Transition backgroundTransition(Script& e, int32_t effect) {
    switch (effect) {
    case 0: return wholeScreen(FirstTarget::BackBuffer);
    case 1: return pairsFromBothEnds(Axis::Rows, 4, scaledWait(e, 8));
    case 2: return pairsFromBothEnds(Axis::Columns, 4, scaledWait(e, 6));
    case 3: return blinds({Axis::Rows}, scaledWait(e, 40));
    case 4: return blinds({Axis::Columns}, scaledWait(e, 40));
    case 5: return bands(Axis::Rows, 54, false, scaledWait(e, 25));
    case 6: return bands(Axis::Columns, 66, false, scaledWait(e, 20));
    case 7: return blinds({Axis::Columns, Axis::Rows}, scaledWait(e, 50));
    case 8: return blinds({Axis::Rows}, scaledWait(e, 10));
    case 100: {
        // A stream of its own: the table is read at once and freed.
        plat::MemoryStream table;
        loadMember(e, "bindat.dat", table);
        return tiles(readTileOrder(table), 10, 2);
    }
    default: return {};  // draws nothing
    }
}

}  // namespace picture
