// Commands 23188 (delete regions by target) and 8002 (delete regions by
// name). A deleted row keeps its name, group, text, rectangles and pictures,
// so the commands that match names without looking at whether a row is in
// use still find it.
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
