// Reloading the story from its source while it plays.
#include "app/SourceWatch.h"

#include "data/Sections.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

constexpr uint32_t kPollMs = 250;
constexpr size_t kZeroTail = 10;  // as a loaded script file has

// The name of the section whose text starts last before the place, in the
// text that holds it; empty when the place lies before every section.
std::string sectionAt(const Script& e, ScriptPos pos) {
    // The place and a section may lie in different buffers. The built-in comparison of such
    // pointers has no specified result, while std::less_equal gives a consistent order.
    const std::less_equal<const char*> notAfter;
    const ScIndex* found = nullptr;
    for (const ScIndex& row : e.sectionTable) {
        if (row.headName.empty() || !row.textPos || !pos) continue;
        const ScHead* head = nullptr;
        for (const ScHead& h : e.headTable)
            if (h.inUse && h.name == row.headName) head = &h;
        // Only a section whose own text buffer contains the place can be meant; the end of the
        // buffer counts as inside.
        if (!head || !notAfter(head->text.get(), pos) || !notAfter(pos, head->text.get() + head->textSize)) continue;
        if (!notAfter(row.textPos, pos)) continue;
        // Keeps the latest start so far. With sections at offsets 0, 100 and 300 and the place at
        // 150, the one at 100 wins. On equal starts the later row wins.
        if (!found || notAfter(found->textPos, row.textPos)) found = &row;
    }
    return found ? found->sectionName : std::string();
}

// Opened in binary so that line ends and any byte order mark reach compileSourceText unchanged. An
// empty file counts as read: copying nothing marks `buffer` as failed, not `in`.
bool readSource(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

}  // namespace

// Converts line by line and joins the lines with the byte 1, so "ab", a newline and "cd" become
// "ab\x01cd". On failure `line` and `column` give the place, counted from 1, and `cp932` holds
// only the lines before it. On success `column` and `reason` are not written.
bool compileSourceText(const std::string& utf8In, std::string& cp932, size_t& line, size_t& column, std::string& reason) {
    std::string_view utf8 = utf8In;
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF") utf8.remove_prefix(3);
    cp932.clear();
    line = 1;
    size_t pos = 0;
    // The equals case matters for text that ends in a newline: `pos` is then the size, and one
    // last empty line is handled before the loop ends.
    while (pos <= utf8.size()) {
        size_t end = utf8.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last) end = utf8.size();
        std::string_view text = utf8.substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // Byte 1 is the line separator of the result and a zero byte ends the story, so neither
        // may come from the source. A carriage return is accepted only at the end of a line, where
        // it was just removed.
        const size_t control = text.find_first_of(std::string_view("\0\x01\r", 3));
        std::string converted;
        size_t bad = 0;
        const bool ok = control == std::string_view::npos && plat::utf8ToCp932(text, converted, &bad);
        if (!ok) {
            if (control != std::string_view::npos) bad = control;
            // Counts characters rather than bytes by passing over UTF-8 continuation bytes. A
            // fault at byte 6, after two kana of three bytes each, is reported as column 3.
            column = 1;
            for (size_t i = 0; i < bad && i < text.size(); ++i)
                column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            reason = control != std::string_view::npos ? "a control character the script cannot hold"
                                                       : "a character that code page 932 cannot write";
            return false;
        }
        cp932 += converted;
        if (last) break;
        cp932 += '\x01';
        pos = end + 1;
        ++line;
    }
    return true;
}

// Records the file's present state and starts a timer that compares against it. The timer only
// sets `pending`; the reload is a separate call. The callback holds a reference to `watch`, which
// must therefore stay at the same address while the timer lives.
void startWatching(Script& e, SourceWatch& watch, const std::string& source) {
    watch.source = source;
    std::error_code ec;
    // On failure this yields the earliest possible time, so the first successful poll sees a
    // difference and asks for a compile.
    watch.stamp = std::filesystem::last_write_time(watch.source, ec);
    if (ec)
        std::fprintf(stderr, "morvith: --watch: %s cannot be read (%s); it is compiled once it can\n",
                     watch.source.string().c_str(), ec.message().c_str());
    watch.size = std::filesystem::file_size(watch.source, ec);
    watch.poll = std::make_unique<plat::Timer>(e.host, kPollMs, true, [&watch] {
        std::error_code err;
        const auto stamp = std::filesystem::last_write_time(watch.source, err);
        if (err) return;  // saved by renaming: the new file is seen next time
        const uintmax_t size = std::filesystem::file_size(watch.source, err);
        // Size is compared as well as time, since two quick saves can carry the same time stamp.
        if (err || (stamp == watch.stamp && size == watch.size)) return;
        watch.stamp = stamp;
        watch.size = size;
        watch.pending = true;
    });
}

// Puts the newly compiled text in place of every loaded script and moves the story to the start of
// the section it was in. Reading and compiling finish before any engine state is touched, so a bad
// source leaves the running game as it was.
bool reloadFromSource(Script& e, SourceWatch& watch) {
    // Cleared first, so that a save noticed during this call sets it again and is not lost.
    watch.pending = false;
    std::string utf8, text, reason;
    size_t line = 0, column = 0;
    const std::string shownName = watch.source.filename().string();
    if (!readSource(watch.source, utf8)) {
        reason = "the file cannot be read";
    } else if (compileSourceText(utf8, text, line, column, reason)) {
        reason.clear();
    }
    if (!reason.empty()) {
        // `line` is still 0 when the file could not be read, and the message then carries no
        // position.
        const std::string where = line ? shownName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": "
                                       : shownName + ": ";
        std::fprintf(stderr, "morvith: %s%s; the game goes on with the script it has\n", where.c_str(), reason.c_str());
        engineMessageBox(e, plat::cp932(where + reason), "Morvith", plat::MB_OK | plat::MB_ICONERROR);
        return false;
    }
    // The text zero-ended like a loaded file's: the story ends at a zero byte.
    const std::string section = sectionAt(e, e.execState.scriptPos);

    // The rows point into the old text, so sectionAt has to run before they are cleared.
    for (ScIndex& row : e.sectionTable) row = ScIndex{};
    for (ScHead& head : e.headTable) {
        if (!head.inUse) continue;
        auto fresh = std::make_unique<char[]>(text.size() + kZeroTail);  // value-initialised: all zero
        std::memcpy(fresh.get(), text.data(), text.size());
        // The old buffer is kept, not freed, so a pointer still held into it stays valid after the
        // swap.
        watch.retired.push_back(std::move(head.text));
        head.text = std::move(fresh);
        head.textSize = text.size() + kZeroTail;
        head.cursor = head.text.get();
        indexSections(e, head);
        head.cursor = head.text.get();
    }

    // Regions whose scripts lay in the old text are left; the section
    // defines its own again.
    for (rgnpack& r : e.rgnTable)
        if (r.inUse && (r.clickScript || r.hoverScript || r.spareScript)) {
            r.inUse = false;
            r.active = false;
            r.hovered = false;
        }
    ExeScr& x = e.execState;
    // The stored return places belong to the old text and have no sure counterpart in the new one,
    // so pending returns are dropped.
    for (int i = 0; i < 5; ++i) {
        x.retHead[i].clear();
        x.retPos[i] = nullptr;
    }
    const ScIndex* at = section.empty() ? nullptr : findSection(e, section);
    if (at) {
        x.curHead = at->headName;
        x.scriptPos = at->textPos;
    } else {
        // Reached when the place lay before every section or the new source no longer has that
        // section. The story then starts at the beginning of the selected text.
        selectScript(e, "MAINSCR");
        for (const ScHead& head : e.headTable)
            if (head.inUse && head.name == x.curHead) x.scriptPos = head.text.get();
    }
    x.prevScriptPos = nullptr;
    e.host.traceEvent("reload", {{"section", plat::cp932ToUtf8(at ? section : std::string())}});
    return true;
}
