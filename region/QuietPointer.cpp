// Whether a pointer step would change anything: while it would not, a host
// that waits for input need not wake up 20 times a second for the pointer
// timer. The rules are OnPointer's (PointerTracking.cpp), read without
// acting: a step changes something when a region is entered or left, when
// the region under the pointer is not the one the hover state holds, or when
// the pointer is not where the last step saw it.
#include "engine/Operations.h"

namespace {

bool contains(const plat::Rect& r, int32_t x, int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

bool sameRect(const plat::Rect& a, const plat::Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Pixels (by version) and canvas state.
bool samePicture(const plat::Picture& a, const plat::Picture& b) {
    return a.version() == b.version() && a.width() == b.width() && a.height() == b.height() &&
           a.transparent == b.transparent && a.transparentMode == b.transparentMode &&
           a.transparentColour() == b.transparentColour() && a.copyMode == b.copyMode &&
           a.brushColour == b.brushColour && a.brushPattern == b.brushPattern && a.brushClear == b.brushClear &&
           a.font.name == b.font.name && a.font.height == b.font.height && a.font.colour == b.font.colour;
}

// Every field of the row: the hover state holds a copy of a row, and a step
// refreshes that copy.
bool sameRow(const rgnpack& a, const rgnpack& b) {
    return sameRect(a.hitRect, b.hitRect) && sameRect(a.saveRect, b.saveRect) && a.drawX == b.drawX &&
           a.drawY == b.drawY && a.clickScript == b.clickScript && a.hoverScript == b.hoverScript &&
           a.spareScript == b.spareScript && a.name == b.name && a.group == b.group && a.text == b.text &&
           a.action == b.action && a.active == b.active && a.inUse == b.inUse && a.hovered == b.hovered &&
           samePicture(a.onPicture, b.onPicture) && samePicture(a.offPicture, b.offPicture) &&
           samePicture(a.underPicture, b.underPicture);
}

}  // namespace

bool pointerStepIsQuiet(Script& e) {
    int32_t x = 0, y = 0;
    clientPointer(e, x, y);
    if (x != e.pointerX || y != e.pointerY) return false;
    const rgnpack* under = nullptr;  // the highest-numbered active row under the pointer
    for (const rgnpack& row : e.rgnTable) {
        if (!row.active) continue;
        if (contains(row.hitRect, x, y)) {
            if (!row.hovered || x == -1) return false;  // entering (x = -1 always enters)
            under = &row;
        } else if (row.hovered) {
            return false;  // leaving
        }
    }
    if (under) return e.hoverName == under->name && e.hoverRegion.hoverValid && sameRow(e.hoverRegion.row, *under);
    rgnpack cleared;
    cleared.name = cleared.group = cleared.text = "0";
    return e.hoverName == "0" && !e.hoverRegion.hoverValid && sameRow(e.hoverRegion.row, cleared);
}
