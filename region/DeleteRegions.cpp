// Commands 23188 (delete regions by target), 8002 (delete regions by name)
// and 8010 (remove regions by name, emptying their names). A deleted row
// keeps its name, group, text, rectangles and pictures, so the commands that
// match names without looking at whether a row is in use still find it.
#include "region/Regions.h"

bool cmdDeleteRegions(Script& e) {
    const std::string target = readShortOperand(e, 0);
    const bool redraw = readNumberOperand(e) != 0;
    for (rgnpack* row : selectTarget(e, target)) {
        freeRegionRow(*row);
        if (redraw) drawOnBackBuffer(e, row->saveRect.left, row->saveRect.top, row->underPicture);
    }
    if (redraw) present(e);
    return true;
}

bool cmdDeleteRegionsByName(Script& e) {
    const std::string name = readOperand(e);
    for (rgnpack& row : e.rgnTable) {
        if (row.name == name) freeRegionRow(row);
    }
    return true;
}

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
