// Pointer tracking: which active regions lie under the pointer, their
// highlights, and hover scripts.
#include "region/Regions.h"

#include <cstdio>

namespace {

bool contains(const plat::Rect& r, int32_t x, int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// How many hover scripts may run inside one another. While a hover script's
// message appears the pointer step goes on; if the script made its own row
// count as newly entered (hid and showed its group), every step would start
// it again, one level deeper each time, until the stack overflows. Real games
// nest two or three levels at most.
constexpr int kMaxHoverScriptDepth = 32;

// The hover scripts of the process's one engine that are running now, and
// whether reaching the bound was told.
int hoverScriptDepth = 0;
bool hoverDepthTold = false;

struct HoverLevel {
    HoverLevel() { ++hoverScriptDepth; }
    ~HoverLevel() { --hoverScriptDepth; }  // also when the program ends inside the script
    HoverLevel(const HoverLevel&) = delete;
    HoverLevel& operator=(const HoverLevel&) = delete;
};

void runHoverScript(Script& e, ScriptPos script) {
    if (hoverScriptDepth >= kMaxHoverScriptDepth) {
        if (!hoverDepthTold) {
            hoverDepthTold = true;
            std::fprintf(stderr,
                         "morvith: hover scripts run %d deep inside one another; further ones are not started\n",
                         kMaxHoverScriptDepth);
        }
        return;
    }
    HoverLevel level;
    runRegionScript(e, script);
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
            if (row.hoverScript) runHoverScript(e, row.hoverScript);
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
