// Placeholders until the region table is written.
#include "engine/Operations.h"

// Empty bodies let callers of the button and pointer functions link; each call leaves the region
// table, hover state and screen as they were.
void makeButton(Script&, const std::string&, const std::string&, int, int, int, const std::string&,
                const std::string&, const plat::Rect&) {}
void showRegionGroup(Script&, const std::string&) {}
void hideRegionGroup(Script&, const std::string&) {}
void deactivateRegion(Script&, const std::string&) {}
void clearHoverRegion(Script&) {}
void Script::OnPointer(int32_t, int32_t) {}
