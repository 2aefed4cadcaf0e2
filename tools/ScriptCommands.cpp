// compile and decompile: UTF-8 script source and the script file bin/ql5_scr.dat.
#include "tools/Commands.h"
#include "tools/formats/AtomicFile.h"
#include "tools/formats/OneWayCharacters.h"
#include "tools/formats/ScriptFormat.h"

#include <cstdio>

namespace tool {

namespace {

// Gives "script.txt:3:7: reason", the form that editors can jump to.
std::string place(const std::string& file, const gamefile::TextProblem& p) {
    return file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + p.reason;
}

}  // namespace

// Writing comes last, after reading, compiling and the strict test, so a failure in any of those
// leaves an existing output as it was. The compiled bytes are written as they come, already
// scrambled.
int compile(const std::string& source, const std::string& out, bool strict) {
    gamefile::Bytes text;
    std::string error;
    if (!gamefile::readFile(source, text, error)) {
        report(source + ": " + error);
        return 1;
    }
    gamefile::Bytes script;
    gamefile::TextProblem problem;
    if (!gamefile::compileScript(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), script,
                                 problem)) {
        report(place(source, problem));
        return 1;
    }
    // Characters that will not come back as written: warnings, or errors
    // that keep the output unwritten with --strict.
    const auto oneWay = gamefile::findOneWayCharacters(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    // The whole list is printed before the strict test below, so a strict run shows all such
    // characters at once and not just the first.
    for (const gamefile::OneWayCharacter& c : oneWay)
        std::fprintf(stderr, "%s:%zu:%zu: %s: %s\n", source.c_str(), c.line, c.column, strict ? "error" : "warning",
                     gamefile::describeOneWayCharacter(c).c_str());
    if (strict && !oneWay.empty()) return 1;
    if (!gamefile::writeFileAtomically(out, script, error)) {
        report(error);
        return 1;
    }
    return 0;
}

// Takes the file's bytes as stored, with no descrambling here. As in compile, the output is
// written only once the conversion has succeeded.
int decompile(const std::string& scriptFile, const std::string& out) {
    gamefile::Bytes script;
    std::string error;
    if (!gamefile::readFile(scriptFile, script, error)) {
        report(scriptFile + ": " + error);
        return 1;
    }
    std::string source;
    gamefile::TextProblem problem;
    if (!gamefile::decompileScript(script, source, problem)) {
        // Line and column refer to the descrambled text, which cannot be seen by opening the file,
        // so the byte position in that text is reported as well.
        report(place(scriptFile, problem) + " (byte " + std::to_string(problem.offset) + " of the text)");
        return 1;
    }
    if (!gamefile::writeFileAtomically(out, gamefile::Bytes(source.begin(), source.end()), error)) {
        report(error);
        return 1;
    }
    return 0;
}

}  // namespace tool
