// The picture buttons made at start-up (the text window's three buttons).
#include "engine/Operations.h"
#include "region/Actions.h"

namespace {

void loadButtonPicture(Script& e, const std::string& member, plat::Picture& pic) {
    // A missing member ends the process inside loadMember.
    loadMember(e, member, e.workStream);
    e.workStream.seek(0);
    decodePicture(e, member, e.workStream, pic);
    pic.setTransparentColour(plat::clLime);
    pic.transparent = true;
}

}  // namespace

void makeButton(Script& e, const std::string& name, const std::string& group, int x, int y, int actionCode,
                const std::string& onPicture, const std::string& offPicture, const plat::Rect& rect) {
    rgnpack* row = nullptr;
    for (rgnpack& r : e.rgnTable) {
        if (!r.inUse) {
            row = &r;
            break;
        }
    }
    if (!row) return;  // every row taken: nothing is made

    row->onPicture.setTransparentColour(plat::clLime);
    row->offPicture.setTransparentColour(plat::clLime);
    row->name = name;
    row->group = group;
    row->drawX = x;
    row->drawY = y;
    loadButtonPicture(e, onPicture, row->onPicture);
    loadButtonPicture(e, offPicture, row->offPicture);

    if (rect.top == -1)
        row->hitRect = {x, y, x + row->onPicture.width() - 1, y + row->onPicture.height() - 1};
    else
        row->hitRect = {x + rect.left, y + rect.top, x + rect.right, y + rect.bottom};

    // The saved background takes the button's size; showing the button
    // fills it.
    row->underPicture = row->onPicture;
    row->underPicture.transparent = false;

    row->inUse = true;
    row->action = actionForCode(actionCode);
}
