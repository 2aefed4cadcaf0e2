// Commands 1404 (hide regions, putting their background back) and 31651
// (disable regions, leaving the screen as it is).
#include "region/Regions.h"

bool cmdHideRegions(Script& e) {
    const std::string target = readOperand(e);
    for (rgnpack* row : selectTarget(e, target)) {
        row->active = false;
        row->hovered = false;
        drawOnBackBuffer(e, row->saveRect.left, row->saveRect.top, row->underPicture);
    }
    present(e);
    return true;
}

bool cmdDisableRegions(Script& e) {
    const std::string target = readOperand(e);
    TargetRows selected = selectTarget(e, target);
    for (rgnpack* row : selected) {
        row->active = false;
        // A row named alone keeps its hovered mark.
        if (selected.byGroup) row->hovered = false;
    }
    present(e);
    return true;
}
