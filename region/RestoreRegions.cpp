// Command 8004: put back the background saved under regions of a name (a
// choice menu's lines after one was picked), used or already freed.
#include "region/Regions.h"

bool cmdRestoreRegions(Script& e) {
    const std::string name = readOperand(e);
    for (rgnpack& row : e.rgnTable) {
        if (row.name != name) continue;
        drawOnBackBuffer(e, row.hitRect.left, row.hitRect.top, row.underPicture);
        row.active = false;
    }
    present(e);
    return true;
}
