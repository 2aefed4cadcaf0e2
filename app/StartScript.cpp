// The first idle moment: the story starts and the main loop takes over.
#include "app/MainForm.h"

#include "engine/Operations.h"

void startScript(Script& e) {
    setInputMode(e, 1);
    loadScriptFile(e, "MAINSCR", "bin\\ql5_scr.dat");
    selectScript(e, "MAINSCR");
    runScript(e);
    // Each step handles at most one message; when the queue is empty the
    // host blocks until there is input or a timer is due.
    while (e.mainLoopActive) {
        if (!e.inputStep || !e.inputStep(e)) e.host.waitForInput(true);
    }
}
