/*
 * Turns readable test text into script bytes and places them in the engine's first unused head
 * row, then points the execution state at their start.
 */
#include "tests/support/ScriptText.h"

#include "data/Sections.h"
#include "platform/files/Codepage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace mt {

std::string scriptBytes(const std::string& utf8) {
    std::string bytes = plat::cp932(utf8);
    // Replaced after the conversion; no second byte of a CP932 character equals '\n'.
    for (char& c : bytes)
        if (c == '\n') c = '\x01';
    return bytes;
}

ScriptPos loadScriptText(Script& e, const std::string& bytes, const std::string& head) {
    for (ScHead& row : e.headTable) {
        if (row.inUse) continue;
        // make_unique zeroes the array, so 5 bytes of script are followed by ten zeros in a row of
        // 15.
        row.text = std::make_unique<char[]>(bytes.size() + 10);
        std::copy(bytes.begin(), bytes.end(), row.text.get());
        row.textSize = bytes.size() + 10;
        row.cursor = row.text.get();
        row.inUse = 1;
        row.name = head;
        indexSections(e, row);
        row.cursor = row.text.get();
        e.execState.curHead = head;
        e.execState.scriptPos = row.text.get();
        e.execState.prevScriptPos = nullptr;
        return row.text.get();
    }
    ADD_FAILURE() << "no free head row";
    return nullptr;
}

}  // namespace mt
