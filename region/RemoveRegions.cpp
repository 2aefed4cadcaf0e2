// Command 8010: remove regions by name. Like deleting them, and their names
// are emptied, so no command finds them by that name again.
#include "region/Regions.h"

bool cmdRemoveRegionsByName(Script& e) {
    const std::string name = readOperand(e);
    for (rgnpack& row : e.rgnTable) {
        if (row.name != name) continue;
        drawOnBackBuffer(e, row.hitRect.left, row.hitRect.top, row.underPicture);
        row.name.clear();
        freeRegionRow(row);
    }
    present(e);
    return true;
}
