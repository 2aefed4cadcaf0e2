// The authoring tools' readers and writers: the input as UTF-8 source to
// compile (and the result back), as a script file to decompile (and back),
// and as an archive to unpack (every member's bytes and name checks).
#include "tools/formats/ArchiveFormat.h"
#include "tools/formats/ScriptFormat.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const gamefile::Bytes input(data, data + size);

    gamefile::Bytes script;
    gamefile::TextProblem problem;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    if (gamefile::compileScript(source, script, problem)) {
        std::string back;
        gamefile::TextProblem again;
        // What compile writes, decompile reads.
        if (!gamefile::decompileScript(script, back, again)) std::abort();
    }

    std::string text;
    if (gamefile::decompileScript(input, text, problem)) {
        gamefile::Bytes again;
        gamefile::TextProblem p2;
        // And what decompile accepts compiles back to the same bytes.
        if (!gamefile::compileScript(text, again, p2) || again != input) std::abort();
    }

    std::vector<gamefile::Entry> entries;
    gamefile::Problem archiveProblem;
    if (gamefile::readArchive(input, entries, archiveProblem)) {
        for (const gamefile::Entry& e : entries) {
            gamefile::memberData(input, e);
            gamefile::memberNameProblem(e.name);
        }
    }
    return 0;
}
