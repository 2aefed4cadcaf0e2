// The picture buttons made at start-up (the text window's three buttons).
#include "region/Actions.h"
#include "region/Regions.h"

void makeButton(Script& e, const std::string& name, const std::string& group, int x, int y, int actionCode,
                const std::string& onPicture, const std::string& offPicture, const plat::Rect& rect) {
    rgnpack* row = firstFreeRow(e);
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
