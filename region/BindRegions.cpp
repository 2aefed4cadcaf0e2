// Command 4073: bind sections to regions as their click, hover and spare
// scripts.
#include "region/Regions.h"

bool cmdBindRegionSections(Script& e) {
    const std::string target = readShortOperand(e, 0);
    const std::string click = readShortOperand(e, 1);
    const std::string hover = readShortOperand(e, 2);
    const std::string spare = readShortOperand(e, 3);
    // The binding itself reaches every row of the selected row's name, in
    // use or not.
    for (rgnpack* row : selectTarget(e, target)) {
        const std::string name = row->name;
        bindRegionSections(e, name, click, hover, spare);
    }
    return true;
}
