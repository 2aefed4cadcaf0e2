#include "app/PlayGame.h"

#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/fonts/FontMap.h"

#include <cstdio>
#include <exception>

int playGame(plat::Host& host, const PlayOptions& options, const std::function<void(Script&)>& beforeStart) {
    // Module initialisation: the engine exists before any window.
    Script* e = initEngineModule(host);
    host.setExitHook([e](int status) { writeExitTrace(*e, status); });
    host.setScriptPlaceHook([e] { return scriptPlace(*e); });
    if (beforeStart) beforeStart(*e);
    if (!e->archiveOpened) fatalFileError(*e, "bin\\ql5_arc.dat");
    // A headless run draws its text off screen as the window does: the fonts
    // load while the windows are made and the story starts, as the window's
    // host has them do.
    if (options.headless) plat::startLoadingFonts();

    int status = 0;
    try {
        status = runApplication(*e, options.start, options.watchSource);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "morvith: %s\n", ex.what());
        host.messageBox(plat::kNoWindow, ex.what(), "Morvith", plat::MB_OK | plat::MB_ICONERROR);
    }

    host.runExitHook(status);
    finalizeEngineModule();
    return status;
}
