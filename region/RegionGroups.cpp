// Showing and hiding a group of buttons together (the text window's three
// buttons come and go with the window).
#include "region/Regions.h"

// Switches buttons on and off by group or by name, passing over rows not in use. Showing a group
// keeps the background in each row's underPicture and hiding paints it back, so hiding relies on
// an earlier show. Both present the back buffer after their loop.
void showRegionGroup(Script& e, const std::string& group) {
    for (rgnpack& row : e.rgnTable) {
        if (!row.inUse || row.group != group) continue;
        const plat::Picture& under = row.underPicture;
        row.underPicture.copyMode = plat::CopyMode::SrcCopy;
        // Has to come before the off picture is drawn, or the button would be saved as its own
        // background. An 80 by 20 button at (10, 5) saves (10, 5, 90, 25).
        row.underPicture.copyRect({0, 0, under.width(), under.height()}, e.backBuffer,
                                  {row.drawX, row.drawY, row.drawX + under.width(), row.drawY + under.height()});
        drawOnBackBuffer(e, row.drawX, row.drawY, row.offPicture);
        row.active = true;
    }
    present(e);

    // A button already under the pointer lights up at once.
    pointerStep(e);
}

void hideRegionGroup(Script& e, const std::string& group) {
    for (rgnpack& row : e.rgnTable) {
        if (!row.inUse || row.group != group) continue;
        if (e.hoverName == row.name) e.hoverName = "0";
        row.active = false;
        row.hovered = false;
        deactivateRegion(e, row.name);
        drawOnBackBuffer(e, row.drawX, row.drawY, row.underPicture);
    }
    present(e);
}

void deactivateRegion(Script& e, const std::string& name) {
    if (name == "ALLRGNDATA") {
        for (rgnpack& row : e.rgnTable) {
            if (!row.inUse) continue;
            row.active = false;
            row.hovered = false;
        }
        e.hoverName = "0";
        return;
    }
    // Stops at the first row in use with this name; later duplicates stay active.
    for (rgnpack& row : e.rgnTable) {
        if (!row.inUse || row.name != name) continue;
        if (e.hoverName == name) e.hoverName = "0";
        row.active = false;
        row.hovered = false;
        return;
    }
}
