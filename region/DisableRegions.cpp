// Command 31651: disable regions; they stop reacting to the pointer but stay
// on the screen as they are.
#include "region/Regions.h"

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
