// Telling the player and the author that the picture memory budget refused a
// picture: which command asked, for what, and how large it would have been.
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/pixels/PictureBudget.h"

#include <cstdio>
#include <string>

void reportPictureRefusal(Script& e, const char* what, const std::string& name, int64_t width, int64_t height) {
    // The same command asking for the same thing again (a loop) is told once.
    const std::string key = std::string("\x01refused ") + std::to_string(e.command) + ' ' + what + ' ' + name + ' ' +
                            std::to_string(width) + 'x' + std::to_string(height);
    if (!e.badPicturesReported.insert(key).second) return;
    const std::string shown = plat::cp932ToUtf8(name);
    const std::string command = e.command != 0 ? std::to_string(e.command) : std::string("start-up");
    const std::string whatName = std::string(what) == "picture" ? shown : std::string(what) + " of \"" + shown + "\"";
    std::fprintf(stderr, "morvith: %s: %s: %lld x %lld pixels refused: %s\n", command.c_str(), whatName.c_str(),
                 static_cast<long long>(width), static_cast<long long>(height), plat::overBudgetReason());
    std::fflush(stderr);
    e.host.traceEvent("picture-refused", {{"command", static_cast<int64_t>(e.command)},
                                          {"what", std::string(what)},
                                          {"name", shown},
                                          {"width", width},
                                          {"height", height}});
}
