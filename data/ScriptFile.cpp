// Loading script files under head names, and selecting where execution starts.
//
// A loaded text sits in a buffer of its size plus ten zero bytes, so every
// reader finds a zero byte after the text; positions into it stay valid for
// the engine's life because loaded files are never unloaded or moved.
#include "data/Sections.h"
#include "engine/Operations.h"
#include "platform/files/Files.h"

#include <cstring>
#include <functional>

namespace {

constexpr size_t kZeroTail = 10;

}  // namespace

void loadScriptFile(Script& e, const std::string& headName, const std::string& path) {
    if (!scriptFileExists(e, path)) return;

    e.scriptLoadStream.clear();
    // A file that exists but cannot be read loads nothing, like a missing one
    // that was already reported.
    if (!plat::readWholeFile(path, e.scriptLoadStream.bytes())) {
        reportFileProblem(e, path, "cannot be read; no script is loaded");
        e.scriptLoadStream.clear();
        return;
    }
    const plat::ByteBuffer& bytes = e.scriptLoadStream.bytes();
    const size_t n = bytes.size();

    ScHead* head = nullptr;
    for (ScHead& row : e.headTable) {
        if (row.inUse == 0) {
            head = &row;
            break;
        }
    }
    if (!head) {
        e.scriptLoadStream.clear();
        return;
    }

    head->text = std::make_unique<char[]>(n + kZeroTail);  // value-initialised: all zero
    head->textSize = n + kZeroTail;
    head->cursor = head->text.get();
    head->inUse = 1;
    head->name = headName;
    if (n > 0) descramble(bytes.data(), reinterpret_cast<uint8_t*>(head->text.get()), n);

    indexSections(e, *head);

    head->cursor = head->text.get();
    e.scriptLoadStream.clear();
}

void selectScript(Script& e, const std::string& headName) {
    // Row 0 is never searched: the file loaded first cannot be selected.
    for (size_t i = 1; i < e.headTable.size(); ++i) {
        const ScHead& row = e.headTable[i];
        if (row.name != headName) continue;
        e.execState.curHead = headName;
        e.execState.scriptPos = row.cursor;
        e.execState.prevScriptPos = nullptr;
        return;
    }
}

ScriptPos scriptTextEnd(const Script& e, ScriptPos pos) {
    if (!pos) return nullptr;
    // std::less gives a total order even for pointers into different buffers.
    const std::less<const char*> before;
    for (const ScHead& row : e.headTable) {
        const char* start = row.text.get();
        if (!start) continue;
        const char* end = start + row.textSize;
        if (!before(pos, start) && before(pos, end)) return end;
    }
    // A position just past a buffer still belongs to it: the reader is at its end.
    for (const ScHead& row : e.headTable) {
        const char* start = row.text.get();
        if (start && pos == start + row.textSize) return pos;
    }
    return nullptr;
}
