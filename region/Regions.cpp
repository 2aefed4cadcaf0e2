// The shared pieces of the region commands.
#include "region/Regions.h"

#include <algorithm>
#include <cstring>

std::string readOperand(Script& e) {
    // Moving scriptPos on makes successive calls read successive operands; each read overwrites
    // the shared token, so the text is returned as a copy.
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    return std::string(e.token, strnlen(e.token, sizeof e.token));
}

int32_t readNumberOperand(Script& e) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    return tokenNumber(e.token);
}

std::string readShortOperand(Script& e, int slot) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    char* dest = e.argText[slot];
    // One byte is held back for the NUL: a 60-byte token keeps 49 bytes.
    const size_t n = std::min(strnlen(e.token, sizeof e.token), sizeof e.argText[slot] - 1);
    std::memcpy(dest, e.token, n);
    dest[n] = 0;
    return std::string(dest, n);
}

TargetRows selectTarget(Script& e, const std::string& target) {
    TargetRows selected;
    for (rgnpack& row : e.rgnTable) {
        if (row.inUse && row.group == target) selected.rows[selected.count++] = &row;
    }
    // A group match wins outright: if rows 3 and 5 have the target as group and row 1 has it as
    // name, row 1 is left out.
    if (selected.count > 0) {
        selected.byGroup = true;
        return selected;
    }
    for (rgnpack& row : e.rgnTable) {
        if (row.inUse && row.name == target) {
            selected.rows[selected.count++] = &row;
            break;
        }
    }
    return selected;
}

rgnpack* firstFreeRow(Script& e) {
    for (rgnpack& row : e.rgnTable) {
        if (!row.inUse) return &row;
    }
    return nullptr;
}

void loadButtonPicture(Script& e, const std::string& member, plat::Picture& pic) {
    loadMemberPicture(e, member, e.workStream, pic);
    pic.setTransparentColour(plat::clLime);
    pic.transparent = true;
}

void drawOnBackBuffer(Script& e, int32_t x, int32_t y, const plat::Picture& pic) {
    // The copy mode is shared by whatever draws on the back buffer, so the caller's mode is put
    // back afterwards.
    const plat::CopyMode mode = e.backBuffer.copyMode;
    e.backBuffer.copyMode = plat::CopyMode::SrcCopy;
    e.backBuffer.draw(x, y, pic);
    e.backBuffer.copyMode = mode;
}

// Must run before the row's own picture is drawn, as cmdShowRegions does, or the saved background
// would contain the button.
void saveUnderRegion(Script& e, rgnpack& row) {
    plat::Picture& under = row.underPicture;
    under.copyMode = plat::CopyMode::SrcCopy;
    under.copyRect({0, 0, under.width(), under.height()}, e.backBuffer, row.saveRect);
}

// Name, underPicture and hitRect survive, so cmdRestoreRegions, which matches by name without
// checking inUse, can still repaint a freed row.
void freeRegionRow(rgnpack& row) {
    row.clickScript = nullptr;
    row.hoverScript = nullptr;
    row.spareScript = nullptr;
    row.action = nullptr;
    row.active = false;
    row.inUse = false;
    row.hovered = false;
}
