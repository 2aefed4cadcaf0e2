// The player's headless run, as its process entry makes it, with a watcher on
// every hook of the game that writes what it sees to a file, one event a line
// (flushed at once: a story that ends leaves the process from inside).
//
//   watched_player GAME REPLAY TRACE SHOTS [WATCHLOG]
//
// Without WATCHLOG the list of watchers is attached empty, as the player does.
#include "app/PlayGame.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "player/Watchers.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const char* waitName(PlayerWait kind) {
    switch (kind) {
    case PlayerWait::Click: return "click";
    case PlayerWait::Choice: return "choice";
    case PlayerWait::Regions: return "regions";
    }
    return "?";
}

// A watcher that writes every event to `out`.
GameHooks recorder(std::FILE* out) {
    auto line = [out](const std::string& text) {
        std::fputs(text.c_str(), out);
        std::fputc('\n', out);
        std::fflush(out);
    };
    GameHooks h;
    h.messageShown = [line](Script&, const std::string& text) { line("message " + plat::cp932ToUtf8(text)); };
    h.playerWaitBegan = [line](Script&, PlayerWait kind) { line(std::string("wait-began ") + waitName(kind)); };
    h.playerWaitEnded = [line](Script&) { line("wait-ended"); };
    h.choiceShown = [line](Script&, const std::string& group, const std::vector<std::string>& lines) {
        std::string text = "choice " + plat::cp932ToUtf8(group);
        for (const std::string& l : lines) text += " | " + plat::cp932ToUtf8(l);
        line(text);
    };
    h.pictureShown = [line](Script&, const std::string& name) { line("picture " + plat::cp932ToUtf8(name)); };
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: watched_player GAME REPLAY TRACE SHOTS [WATCHLOG]\n");
        return 2;
    }
    plat::HeadlessOptions options;
    std::string error;
    if (!plat::loadReplay(argv[2], options.replay, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    options.shotsDir = argv[4];
    std::error_code ec;
    std::filesystem::current_path(argv[1], ec);
    if (ec) return 2;
    std::unique_ptr<plat::Host> host = plat::makeHeadlessHost(options);
    if (!host->openTrace(argv[3])) return 2;

    std::FILE* log = argc == 6 ? std::fopen(argv[5], "w") : nullptr;
    if (argc == 6 && !log) return 2;
    player::Watchers watchers;
    if (log) watchers.all.push_back(recorder(log));
    return playGame(*host, PlayOptions{true, {}, {}}, [&watchers](Script& e) { player::attachWatchers(e, watchers); });
}
