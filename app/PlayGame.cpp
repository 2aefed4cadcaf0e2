#include "app/PlayGame.h"

#include "app/FatalFailure.h"
#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/fonts/FontMap.h"

#include <exception>

int playGame(plat::Host& host, const PlayOptions& options, const std::function<void(Script&)>& beforeStart) {
    // Module initialisation: the engine exists before any window. A failure
    // that ends the run (memory running out above all) is told to the player
    // and ends it with its own status, never with success.
    Script* e = nullptr;
    int status = 0;
    try {
        e = initEngineModule(host);
        host.setExitHook([e](int code) { writeExitTrace(*e, code); });
        host.setScriptPlaceHook([e] { return scriptPlace(*e); });
        if (beforeStart) beforeStart(*e);
        if (!e->archiveOpened) fatalFileError(*e, "bin\\ql5_arc.dat");
        // A headless run draws its text off screen as the window does: the
        // fonts load while the windows are made and the story starts, as the
        // window's host has them do.
        if (options.headless) plat::startLoadingFonts();
        status = runApplication(*e, options.start, options.watchSource);
    } catch (...) {
        status = reportFatalFailure(&host, std::current_exception());
    }

    host.runExitHook(status);
    if (e) finalizeEngineModule();
    return status;
}
