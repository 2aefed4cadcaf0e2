// Command 1515: show regions, each over a fresh copy of the background under it.
#include "region/Regions.h"

bool cmdShowRegions(Script& e) {
    const std::string target = readOperand(e);
    for (rgnpack* row : selectTarget(e, target)) {
        row->active = true;
        row->hovered = false;
        saveUnderRegion(e, *row);
        drawOnBackBuffer(e, row->drawX, row->drawY, row->offPicture);
    }
    present(e);
    return true;
}
