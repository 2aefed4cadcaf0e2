// Process entry of the player: the command line, the host, the engine, the
// windows, the start-up sequence and the story's main loop.
#include "app/CommandLine.h"
#include "app/FatalFailure.h"
#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/Codepage.h"
#include "platform/FontMap.h"
#include "platform/HeadlessHost.h"
#include "platform/QtModule.h"

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#ifndef MORVITH_VERSION
#define MORVITH_VERSION "0.0"
#endif

namespace {

// Paths on the command line are relative to where the program was started,
// not to the game folder it changes into.
std::string absoluteFrom(const std::filesystem::path& start, const std::string& path) {
    if (path.empty()) return path;
    return (start / path).lexically_normal().string();
}

std::unique_ptr<plat::Host> makeHost(const CommandLine& cl, int& argc, char** argv, std::string& error) {
    if (!cl.headless) {
        const plat::QtModule* qt = plat::qtModule(&error);
        if (!qt) {
            error = "morvith: cannot open a window: " + error;
            return nullptr;
        }
        return qt->makeQtHost(argc, argv);
    }
    // A headless run is short and draws as fast as it can: memory it frees
    // is kept for the next picture rather than given back to the system,
    // whose fresh pages would each cost a fault to touch again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    plat::HeadlessOptions options;
    if (!cl.replayFile.empty() && !plat::loadReplay(cl.replayFile, options.replay, error)) return nullptr;
    options.shotsDir = cl.shotsDir;
    options.maxMs = cl.maxMs;
    options.maxTokens = cl.maxTokens;
    if (cl.desktopWidth > 0) {
        options.desktopWidth = cl.desktopWidth;
        options.desktopHeight = cl.desktopHeight;
        options.desktopBits = cl.desktopBits;
    }
    return plat::makeHeadlessHost(options);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("morvith %s\n", MORVITH_VERSION);
        return 0;
    }

    std::error_code ec;
    const std::filesystem::path start = std::filesystem::current_path(ec);
    cl.replayFile = absoluteFrom(start, cl.replayFile);
    cl.traceFile = absoluteFrom(start, cl.traceFile);
    cl.shotsDir = absoluteFrom(start, cl.shotsDir);

    // The game folder first: a wrong folder is reported before any display is opened.
    if (!cl.gameDir.empty()) {
        std::filesystem::current_path(cl.gameDir, ec);
        if (ec) {
            std::fprintf(stderr, "morvith: cannot open the game folder '%s': %s\n", cl.gameDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }

    std::unique_ptr<plat::Host> host = makeHost(cl, argc, argv, error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (!cl.traceFile.empty() && !host->openTrace(cl.traceFile)) {
        std::fprintf(stderr, "morvith: cannot write the trace file '%s'\n", cl.traceFile.c_str());
        return 2;
    }

    // Module initialisation: the engine exists before any window. A failure
    // that ends the run (memory running out above all) is told to the player
    // and ends it with its own status, never with success.
    Script* e = nullptr;
    int status = 0;
    try {
        e = initEngineModule(*host);
        host->setExitHook([e](int code) { writeExitTrace(*e, code); });
        host->setScriptPlaceHook([e] { return scriptPlace(*e); });
        if (!e->archiveOpened) fatalFileError(*e, "bin\\ql5_arc.dat");
        // A headless run draws its text off screen as the window does: the
        // fonts load while the windows are made and the story starts, as the
        // window's host has them do.
        if (cl.headless) plat::startLoadingFonts();
        status = runApplication(*e);
    } catch (...) {
        status = reportFatalFailure(host.get(), std::current_exception());
    }

    host->runExitHook(status);
    if (e) finalizeEngineModule();
    return status;
}
