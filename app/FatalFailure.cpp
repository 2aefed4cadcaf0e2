// The last word of a run that a failure ends: which failure, what the player
// can do about it, and a status that no script or wrapper can take for a
// normal end.
#include "app/FatalFailure.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

namespace {

struct Fatal {
    int status;
    std::string text;
};

Fatal classify(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return {kStatusOutOfMemory,
                "Morvith ran out of memory. Close other programs and start the game again; if it happens at the "
                "same place every time, the game's files ask for more memory than this computer has."};
    } catch (const std::length_error&) {
        return {kStatusOutOfMemory,
                "Morvith was asked to make something larger than any memory can hold; the game's files are "
                "probably damaged."};
    } catch (const std::exception& ex) {
        return {kStatusInternalFault, std::string("Morvith stopped because of an internal error (") + ex.what() +
                                          "). Please report it with the game and what you did just before."};
    } catch (...) {
        return {kStatusInternalFault,
                "Morvith stopped because of an unknown internal error. Please report it with the game and what "
                "you did just before."};
    }
}

}  // namespace

int reportFatalFailure(plat::Host* host, std::exception_ptr failure) {
    const Fatal f = classify(failure);
    std::fprintf(stderr, "morvith: %s\n", f.text.c_str());
    std::fflush(stderr);
    if (!host) return f.status;
    // The trace and the box may need memory themselves; when even that fails
    // the line on standard error has been written and the status stands.
    try {
        host->traceEvent("fatal", {{"status", f.status}, {"text", f.text}});
        host->messageBox(plat::kNoWindow, f.text, "Morvith", plat::MB_OK | plat::MB_ICONERROR);
    } catch (...) {
    }
    return f.status;
}
