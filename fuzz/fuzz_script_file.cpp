// Script files: loading (twice, as start-up does), descrambling, section
// indexing, selecting, and the lookups that use the section table. The input
// is the plain text; it is scrambled into bin/ql5_scr.dat first.
#include "engine/Operations.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InGameFolder inGameFolder;
    fuzz::writeScriptFile(data, size);
    auto host = fuzz::makeHost();
    try {
        Script e(*host);
        loadScriptFile(e, "MAINSCRIPT", "bin\\ql5_scr.dat");
        loadScriptFile(e, "MAINSCR", "bin\\ql5_scr.dat");
        selectScript(e, "MAINSCR");
        selectScript(e, "MAINSCRIPT");
        scriptTextEnd(e, e.execState.scriptPos);
        for (const ScIndex& row : e.sectionTable) {
            if (row.headName.empty()) continue;
            const ScIndex* found = findSection(e, row.sectionName);
            if (found) scriptTextEnd(e, found->textPos);
            bindRegionSections(e, row.sectionName, row.sectionName, "0", row.sectionName);
        }
        scriptPlace(e);
    } catch (const fuzz::ProgramEnded&) {
    }
    return 0;
}
