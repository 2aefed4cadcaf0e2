// Command 4071: define a picture button from the script.
#include "platform/files/Codepage.h"
#include "region/Actions.h"
#include "region/Regions.h"

#include <cstdio>

namespace {

// The operands of one 4071 as the script gives them.
struct ButtonOperands {
    std::string name, group, onMember, offMember;
    int32_t x = 0, y = 0;
    bool hitFromPicture = true, saveFromPicture = true;
    int32_t hit[4] = {}, save[4] = {};
    int32_t actionCode = 0;
    std::string actionOperand;  // codes 14 and 15
    int32_t showFlag = 0;
};

// A spec is either -1 alone (take the picture's size) or four numbers.
bool readSpec(Script& e, int32_t (&numbers)[4]) {
    numbers[0] = readNumberOperand(e);
    if (numbers[0] == -1) return true;
    for (int i = 1; i < 4; ++i) numbers[i] = readNumberOperand(e);
    return false;
}

ButtonOperands readOperands(Script& e) {
    ButtonOperands b;
    b.name = readOperand(e);
    b.group = readOperand(e);
    b.x = readNumberOperand(e);
    b.y = readNumberOperand(e);
    b.onMember = readOperand(e);
    b.offMember = readOperand(e);
    b.hitFromPicture = readSpec(e, b.hit);
    b.saveFromPicture = readSpec(e, b.save);
    b.actionCode = readNumberOperand(e);
    if (b.actionCode == 14 || b.actionCode == 15) b.actionOperand = readOperand(e);
    b.showFlag = readNumberOperand(e);
    return b;
}

// Rectangle sides are 32-bit and wrap like the script's own arithmetic, so a
// far-off position in the script cannot overflow them.
int32_t side(int32_t base, int64_t offset) { return static_cast<int32_t>(base + offset); }

}  // namespace

bool cmdDefineButton(Script& e) {
    const ButtonOperands b = readOperands(e);
    rgnpack* row = firstFreeRow(e);
    if (!row) {
        // All 70 rows are taken: the button is refused rather than written
        // over another row, and the author is told.
        const std::string shown = plat::cp932ToUtf8(b.name);
        std::fprintf(stderr, "morvith: button \"%s\" not made: all 70 region rows are in use\n", shown.c_str());
        return true;
    }

    row->onPicture.setTransparentColour(plat::clLime);
    row->offPicture.setTransparentColour(plat::clLime);
    row->name = b.name;
    row->group = b.group;
    row->drawX = b.x;
    row->drawY = b.y;
    loadButtonPicture(e, b.onMember, row->onPicture);
    loadButtonPicture(e, b.offMember, row->offPicture);
    const int w = row->onPicture.width(), h = row->onPicture.height();

    if (b.hitFromPicture) {
        row->hitRect = {b.x, b.y, side(b.x, w - 1), side(b.y, h - 1)};
    } else {
        row->hitRect = {side(b.x, b.hit[0]), side(b.y, b.hit[1]), side(b.x, b.hit[2]), side(b.y, b.hit[3])};
        row->underPicture = row->onPicture;
    }
    if (b.saveFromPicture) {
        row->saveRect = {b.x, b.y, side(b.x, w), side(b.y, h)};
        row->underPicture = row->onPicture;
    } else {
        row->saveRect = {side(b.x, b.save[0]), side(b.y, b.save[1]), side(b.x, b.save[2]), side(b.y, b.save[3])};
        // Sized by the third and fourth numbers themselves: a save area
        // that does not start at the button's corner is stretched into it.
        // An area beyond the picture memory budget stays empty: nothing is
        // saved under the button, as for a picture that cannot be decoded.
        if (!row->underPicture.setSize(b.save[2], b.save[3]))
            reportPictureRefusal(e, "save area", b.name, b.save[2], b.save[3]);
    }
    row->underPicture.transparent = false;
    row->inUse = true;

    switch (b.actionCode) {
    case 14:
        if (const ScIndex* section = findSection(e, b.actionOperand)) {
            row->clickScript = section->textPos;
            row->action = nullptr;
        } else {
            // The button stays without a script; the author learns why.
            std::fprintf(stderr, "morvith: no section '%s' for the button '%s' at %s; a click on it does nothing\n",
                         plat::cp932ToUtf8(b.actionOperand).c_str(), plat::cp932ToUtf8(row->name).c_str(),
                         scriptPlace(e).c_str());
        }
        break;
    case 15:
        row->text = b.actionOperand;
        row->action = openViewerAction;
        break;
    default:
        row->action = actionForCode(b.actionCode);
        break;
    }

    if (b.showFlag != 0) {
        saveUnderRegion(e, *row);
        drawOnBackBuffer(e, row->drawX, row->drawY, row->offPicture);
        row->active = true;
        present(e);
    }
    return true;
}
