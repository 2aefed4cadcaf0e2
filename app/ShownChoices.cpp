// The menu lines on screen, for replays that pick one by its text.
#include "app/ShownChoices.h"

#include "engine/Script.h"

bool shownChoiceLine(const Script& e, const std::string& cp932Text, int& x, int& y, bool& menuShown) {
    // Menu lines are the script regions that carry a text; a shown one is
    // active. The top line wins when two carry the same text.
    const rgnpack* best = nullptr;
    menuShown = false;
    for (const rgnpack& r : e.rgnTable) {
        if (!r.inUse || !r.active || r.text.empty() || !r.clickScript) continue;
        menuShown = true;
        if (r.text != cp932Text) continue;
        if (!best || r.hitRect.top < best->hitRect.top) best = &r;
    }
    if (!best) return false;
    x = (best->hitRect.left + best->hitRect.right) / 2;
    y = (best->hitRect.top + best->hitRect.bottom) / 2;
    return true;
}
