// Where the script is, in words an author can follow: the loaded file, the
// byte offset into its text and the section that holds the place.
#include "engine/Operations.h"
#include "platform/files/Codepage.h"

#include <functional>

std::string scriptPlace(const Script& e) {
    const ScriptPos pos = e.execState.scriptPos;
    if (!pos) return {};
    const std::less_equal<const char*> notAfter;
    for (const ScHead& head : e.headTable) {
        const char* start = head.text.get();
        if (!start || !notAfter(start, pos) || !notAfter(pos, start + head.textSize)) continue;
        std::string place = plat::cp932ToUtf8(head.name) + " byte " + std::to_string(pos - start);
        // The section whose text starts last before the place.
        const ScIndex* section = nullptr;
        for (const ScIndex& row : e.sectionTable) {
            if (row.headName != head.name || !row.textPos || !notAfter(row.textPos, pos)) continue;
            if (!section || notAfter(section->textPos, row.textPos)) section = &row;
        }
        if (section) place += ", section " + plat::cp932ToUtf8(section->sectionName);
        if (e.execState.curHead != head.name) place += " (running as " + plat::cp932ToUtf8(e.execState.curHead) + ")";
        return place;
    }
    return plat::cp932ToUtf8(e.execState.curHead);
}
