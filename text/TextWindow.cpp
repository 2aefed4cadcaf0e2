// The text window's start-up load and its closing.
#include "engine/Operations.h"

void loadTextWindow(Script& e, const std::string& fileName, int x, int y) {
    e.textWindowX = x;
    e.textWindowY = y;

    // A missing member ends the process inside loadMember; a member that is
    // not a picture leaves the frame empty, and the window then shows only
    // the darkened background.
    loadMemberPicture(e, fileName, e.workStream, e.textWindowPicture);
    e.textWindowPicture.setTransparentColour(plat::clLime);
    e.textWindowPicture.transparent = true;

    e.lineLeadBytes = 24;

    // This load is also where the empty pictures of the other interface
    // parts come into being.
    e.choicePicture = plat::Picture();
    for (rgnpack& row : e.rgnTable) {
        row.clickScript = row.hoverScript = row.spareScript = nullptr;
        row.active = row.inUse = row.hovered = false;
        row.onPicture = plat::Picture();
        row.offPicture = plat::Picture();
        row.underPicture = plat::Picture();
        row.onPicture.setTransparentColour(plat::clLime);
        row.onPicture.transparent = true;
        row.offPicture.setTransparentColour(plat::clLime);
        row.offPicture.transparent = true;
    }
    for (SeqSlot& slot : e.seqSlots) slot.picture = plat::Picture();
    for (plat::Picture& pattern : e.fadePatterns) pattern = plat::Picture();
    e.seqList.fill(nullptr);
}

void closeTextWindow(Script& e) {
    e.blinkTimer->setEnabled(false);
    if (!e.textWindowShown) return;

    hideRegionGroup(e, "textwindow");

    const plat::CopyMode mode = e.backBuffer.copyMode;
    e.backBuffer.copyMode = plat::CopyMode::SrcCopy;
    e.backBuffer.draw(e.textWindowX, e.textWindowY, e.textWindowUnder);
    e.backBuffer.copyMode = mode;
    present(e);

    // A wait in progress ends at its next check.
    e.waitMs = 0;
    e.textWindowShown = false;
}
