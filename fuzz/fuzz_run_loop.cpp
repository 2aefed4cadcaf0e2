// The whole program on a headless engine: start-up from the game folder, the
// script (the input, scrambled into bin/ql5_scr.dat) run by the main loop
// with a replay of clicks, keys, waits, menu choices and box answers, within
// bounded virtual time and a token budget. Every command of the command
// table is reached this way, with the pictures of the folder's archive.
#include "app/MainForm.h"
#include "app/NameDialog.h"
#include "engine/Operations.h"
#include "fuzz/FuzzGame.h"
#include "picture/ViewerForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::enterGameFolder();
    fuzz::writeScriptFile(data, size);
    auto host = fuzz::makeHost();
    try {
        Script e(*host);
        // The windows and the story, as the player's entry makes them.
        std::unique_ptr<TForm1> form = createMainForm(e);
        const bool started = FormCreate(*form);
        const std::unique_ptr<TForm2> viewer = createViewerForm(e);
        plat::DialogSpec nameDialog = createNameDialog();
        e.nameDialog = &nameDialog;
        form->nameDialog = &nameDialog;
        form->window.menu.items[N1].onClick = [&e, &nameDialog] { N1Click(e, nameDialog); };
        int quitCode = 0;
        if (started && !e.host.quitPending(quitCode)) {
            form->window.show();
            e.host.flush();
            startScript(e);
        }
        e.nameDialog = nullptr;
    } catch (const fuzz::ProgramEnded&) {
    }
    return 0;
}
