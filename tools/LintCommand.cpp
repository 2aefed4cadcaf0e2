// lint: reports what the player will do with a script that looks unintended.
#include "tools/Commands.h"
#include "tools/ScriptInput.h"
#include "tools/formats/AtomicFile.h"
#include "tools/formats/OneWayCharacters.h"
#include "tools/formats/ScriptFormat.h"
#include "tools/lint/GameFiles.h"
#include "tools/lint/Lint.h"

#include "platform/files/Codepage.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace tool {

namespace {

// The byte position in the CP932 text of a line and column (in characters).
size_t offsetAt(const std::string& text, size_t line, size_t column) {
    size_t i = 0;
    for (size_t l = 1; l < line && i < text.size(); ++i)
        if (text[i] == '\x01') ++l;
    // A lead byte takes its trail byte along, so each step is one character. A column beyond the
    // end of the line stops at its 0x01.
    for (size_t c = 1; c < column && i < text.size() && text[i] != '\x01'; ++c)
        i += plat::isDBCSLeadByte(static_cast<uint8_t>(text[i])) ? 2 : 1;
    return i;
}

}  // namespace

// Tells the two forms apart by trying to compile: whatever compiles is source. Findings are
// appended, and only for source; a script file adds none.
bool scriptText(const std::string& file, std::string& text, std::vector<lint::Finding>& findings, std::string& failure) {
    gamefile::Bytes bytes;
    std::string error;
    if (!gamefile::readFile(file, bytes, error)) {
        failure = file + ": " + error;
        return false;
    }
    const std::string_view source(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    gamefile::Bytes script;
    gamefile::TextProblem problem;
    if (gamefile::compileScript(source, script, problem)) {
        // The compiled script is scrambled like a script file, so undoing that gives callers the
        // same kind of text for both forms.
        const gamefile::Bytes plain = gamefile::scrambled(script);
        text.assign(plain.begin(), plain.end());
        // Positions come as line and column in the UTF-8 source but findings hold byte offsets in
        // the CP932 text, hence the conversion.
        for (const gamefile::OneWayCharacter& c : gamefile::findOneWayCharacters(source))
            findings.push_back({offsetAt(text, c.line, c.column), lint::Severity::Warning,
                                gamefile::describeOneWayCharacter(c)});
        return true;
    }
    // Not valid UTF-8 and not named as source: a script file, scrambled.
    const bool namedAsSource = file.size() >= 4 && file.compare(file.size() - 4, 4, ".txt") == 0;
    // The comparison relies on the exact wording of the compiler's reason. Bad UTF-8 in "a.dat"
    // leads on to the script-file path; in "a.txt" it is an error. Valid UTF-8 that does not
    // compile is an error under either name.
    if (problem.reason != "invalid UTF-8" || namedAsSource) {
        failure = file + ":" + std::to_string(problem.line) + ":" + std::to_string(problem.column) +
                  ": error: " + problem.reason;
        return false;
    }
    const gamefile::Bytes plain = gamefile::scrambled(bytes);
    text.assign(plain.begin(), plain.end());
    return true;
}

// Adds to the counters without resetting them, so callers start them and can carry totals over.
// Notes are printed but not counted.
void printFindings(const std::string& file, const std::string& text, const std::vector<lint::Finding>& findings,
                   size_t& errors, size_t& warnings) {
    for (const lint::Finding& f : findings) {
        size_t line, column;
        // Offsets mean something only in the text they were made for, so pass the same text that
        // was linted.
        lint::lineAndColumn(text, f.offset, line, column);
        const char* kind = "note";
        if (f.severity == lint::Severity::Error) {
            kind = "error";
            ++errors;
        } else if (f.severity == lint::Severity::Warning) {
            kind = "warning";
            ++warnings;
        }
        std::printf("%s:%zu:%zu: %s: %s\n", file.c_str(), line, column, kind, f.text.c_str());
    }
}

int lint(const std::string& scriptFile, const std::string& gameDir) {
    std::string text, failure;
    std::vector<lint::Finding> findings;
    // Has to come before the change of folder below, since a relative script path is meant from
    // the folder the tool was started in.
    if (!scriptText(scriptFile, text, findings, failure)) {
        std::printf("%s\n", failure.c_str());
        return 1;
    }
    lint::GameFiles files;
    lint::GamePictures pictures;
    if (!gameDir.empty()) {
        std::error_code ec;
        std::filesystem::current_path(gameDir, ec);
        if (ec) {
            report(gameDir + ": " + ec.message());
            return 1;
        }
        files.readArchive();
        // A folder without an archive passes without a message here, while check counts it as an
        // error; only an archive that exists but cannot be read is reported.
        if (!files.archiveRead && std::filesystem::exists("bin/ql5_arc.dat"))
            std::printf("%s/bin/ql5_arc.dat: error: %s\n", gameDir.c_str(), files.archiveProblem.c_str());
        pictures = files.pictures();
    }
    std::vector<lint::Finding> more = lint::lintScript(text, gameDir.empty() ? nullptr : &pictures);
    findings.insert(findings.end(), more.begin(), more.end());
    // Merges both sources of findings into script order. The sort is stable, so at equal offsets
    // the one-way character warnings, which were put in first, stay ahead of the lint findings.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const lint::Finding& a, const lint::Finding& b) { return a.offset < b.offset; });
    size_t errors = 0, warnings = 0;
    printFindings(scriptFile, text, findings, errors, warnings);
    return errors ? 1 : 0;
}

}  // namespace tool
