// Command 1404: hide regions, putting the background saved under them back.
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
