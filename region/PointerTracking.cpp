// Pointer tracking: which active regions lie under the pointer, their
// highlights, and hover scripts.
#include "region/Regions.h"

namespace {

bool contains(const plat::Rect& r, int32_t x, int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

void drawRegion(Script& e, const rgnpack& row, const plat::Picture& look) {
    drawOnBackBuffer(e, row.drawX, row.drawY, row.underPicture);
    drawOnBackBuffer(e, row.drawX, row.drawY, look);
    present(e);
}

}  // namespace

void Script::OnPointer(int32_t x, int32_t y) {
    Script& e = *this;
    bool insideAny = false;
    // Every row under the pointer lights up; hoverRegion ends as the copy of
    // the highest-numbered one, which is what a click acts on. A hover
    // script may run a nested OnPointer; this scan then goes on over the
    // rows as that call left them.
    for (int32_t i = 0; i < static_cast<int32_t>(rgnTable.size()); ++i) {
        rgnpack& row = rgnTable[i];
        if (!row.active) continue;
        if (contains(row.hitRect, x, y)) {
            insideAny = true;
            if (row.hovered && x != -1) {
                // Staying inside: refresh the copy, draw nothing.
                hoverName = row.name;
                hoverRegion.row = row;
                hoverRegion.hoverValid = true;
                continue;
            }
            row.hovered = true;
            hoverName = row.name;
            hoverRegion.row = row;
            hoverRegion.hoverValid = true;
            hoverRegion.hoverIndex = i;
            if (row.hoverScript) runRegionScript(e, row.hoverScript);
            drawRegion(e, row, row.onPicture);
        } else if (row.hovered) {
            drawRegion(e, row, row.offPicture);
            row.hovered = false;
        }
    }
    if (!insideAny) {
        hoverName = "0";
        clearHoverRegion(e);
    }
}

void clearHoverRegion(Script& e) {
    rgnpack empty;
    empty.name = empty.group = empty.text = "0";
    e.hoverRegion.row = std::move(empty);
    e.hoverRegion.hoverValid = false;
}
