// Command 8001: define a script region (a choice line). Its block of script
// follows the command up to "[8003]"; normal execution skips the block.
#include "region/Regions.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kEndMarker[] = "[8003]";
constexpr size_t kEndMarkerLength = sizeof kEndMarker - 1;

}  // namespace

bool cmdDefineScriptRegion(Script& e) {
    // With every row taken, a script region takes row 0.
    rgnpack* row = firstFreeRow(e);
    if (!row) row = &e.rgnTable[0];

    row->name = readOperand(e);
    row->text = readOperand(e);
    ExeScr& x = e.execState;
    row->clickScript = x.scriptPos;

    if (x.scriptPos) {
        // A text outside the loaded files (tests make them) ends at its NUL.
        ScriptPos end = scriptTextEnd(e, x.scriptPos);
        if (!end) end = x.scriptPos + std::strlen(x.scriptPos) + 1;
        ScriptPos marker = std::search(x.scriptPos, end, kEndMarker, kEndMarker + kEndMarkerLength);
        if (marker != end) {
            x.scriptPos = readToken(e, e.token, marker, 0, true);
        } else {
            // No end marker: the block runs to the end of the text, and normal
            // execution stops there (the text's buffer ends in zero bytes).
            x.scriptPos = end - 1;
        }
    }
    row->inUse = true;
    return true;
}
