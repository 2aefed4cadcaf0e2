// Named sections: the index built when a script file is loaded, lookup by
// name, and binding section positions into regions.
//
// A marker is the bytes "[147]", the name, and a 0x01; the section's text
// starts after the 0x01. Malformed markers stay in bounds:
// - a marker whose name is not closed by 0x01 before the end of the text
//   takes the rest of the text as its name, and its section starts at the end
//   of the text (running it ends the script at once);
// - a name longer than 51 bytes is stored clipped to its first 51 bytes; the
//   section still starts after the 0x01.
// The text ends at its first zero byte, as it does for every other reader.
#include "data/Sections.h"
#include "engine/Operations.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr size_t kMaxSectionName = 51;
constexpr std::string_view kMarker = "[147]";

}  // namespace

void indexSections(Script& e, ScHead& head) {
    const char* text = head.text.get();
    const char* end = text + strnlen(text, head.textSize);
    for (ScIndex& row : e.sectionTable) {
        if (!row.headName.empty()) continue;
        const std::string_view rest(head.cursor, static_cast<size_t>(end - head.cursor));
        const size_t at = rest.find(kMarker);
        if (at == std::string_view::npos) break;

        const char* nameStart = head.cursor + at + kMarker.size();
        const char* close = static_cast<const char*>(std::memchr(nameStart, 0x01, static_cast<size_t>(end - nameStart)));
        const char* nameEnd = close ? close : end;
        head.cursor = close ? close + 1 : end;

        row.sectionName.assign(nameStart, std::min(static_cast<size_t>(nameEnd - nameStart), kMaxSectionName));
        row.headName = head.name;
        row.textPos = head.cursor;
    }
}

const ScIndex* findSection(const Script& e, const std::string& name) {
    for (const ScIndex& row : e.sectionTable) {
        if (!row.headName.empty() && row.sectionName == name) return &row;
    }
    return nullptr;
}

void bindRegionSections(Script& e, const std::string& region, const std::string& s1, const std::string& s2,
                        const std::string& s3) {
    // "0" leaves a position as it was, and so does a section that does not exist.
    auto bind = [&e](ScriptPos& pos, const std::string& section) {
        if (section == "0") return;
        if (const ScIndex* found = findSection(e, section)) pos = found->textPos;
    };
    for (rgnpack& row : e.rgnTable) {
        if (row.name != region) continue;
        bind(row.clickScript, s1);
        bind(row.hoverScript, s2);
        bind(row.spareScript, s3);
    }
}
