// The first idle moment: the story starts and the main loop takes over.
#include "app/MainForm.h"
#include "app/SourceWatch.h"
#include "app/StartPoint.h"

#include "engine/Operations.h"

#include <cstdio>

void startScript(Script& e, const StartPoint& start, const std::string& watchSource) {
    setInputMode(e, 1);
    loadScriptFile(e, "MAINSCR", "bin\\ql5_scr.dat");
    selectScript(e, "MAINSCR");
    std::string error;
    if (!applyStartPoint(e, start, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        e.host.exitProcess(2);
    }
    SourceWatch watch;
    if (!watchSource.empty()) startWatching(e, watch, watchSource);
    runScript(e);
    // Each step handles at most one message; when the queue is empty the
    // host blocks until there is input or a timer is due.
    while (e.mainLoopActive) {
        if (watch.pending) {
            // Between two steps the story stands at a wait of the main loop:
            // the new text can take the old one's place safely.
            if (reloadFromSource(e, watch)) {
                setInputMode(e, 1);
                runScript(e);
            }
            continue;
        }
        if (!e.inputStep || !e.inputStep(e)) e.host.waitForInput(true);
    }
}
