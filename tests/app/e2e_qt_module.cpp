// The player's Qt part is a module it loads on first need: a headless run
// that writes no picture never loads Qt, a shot loads it, and a player
// without its module still plays headless and says what is missing when a
// window or a shot needs it.
#include "tests/support/HeadlessRun.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kStory = "一つ目\n二つ目\n";

// The player's run with the dynamic loader telling which libraries it loads
// (glibc's LD_DEBUG=files, on the standard error).
mt::ProcessResult runWatchingLibraries(const std::string& player, const fs::path& game, const fs::path& dir,
                                       const std::string& replay, bool shots) {
    const fs::path replayFile = dir / "replay.txt";
    std::ofstream(replayFile, std::ios::binary | std::ios::trunc) << replay;
    std::vector<std::string> argv = {"/usr/bin/env", "LD_DEBUG=files", player, "--game", game.string(),
                                     "--headless", "--replay", replayFile.string()};
    if (shots) {
        fs::create_directories(dir / "shots");
        argv.insert(argv.end(), {"--shots", (dir / "shots").string()});
    }
    return mt::runProcess(argv);
}

// The loader names a library it loads as "file=NAME" (a needed one) or
// "file=/PATH/NAME" (an opened one).
bool loaded(const mt::ProcessResult& r, const char* library) {
    for (const char* form : {"file=", "/"})
        if (r.output.find(std::string(form) + library) != std::string::npos) return true;
    return false;
}

TEST(QtModule, AHeadlessRunLoadsQtOnlyToWriteAShot) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kStory));
    const std::string replay = "click 400 100\nclick 400 100\n";

    const mt::ProcessResult plain = runWatchingLibraries(mt::playerBinary(), game.path(), game.newRunFolder(),
                                                         replay, false);
    ASSERT_EQ(plain.status, 0) << plain.output;
    EXPECT_FALSE(loaded(plain, "libmorvith-qt.so")) << plain.output;
    EXPECT_FALSE(loaded(plain, "libQt6Core.so")) << plain.output;

    const fs::path dir = game.newRunFolder();
    const mt::ProcessResult shot = runWatchingLibraries(mt::playerBinary(), game.path(), dir,
                                                        "shot one.png\n" + replay, true);
    ASSERT_EQ(shot.status, 0) << shot.output;
    EXPECT_TRUE(loaded(shot, "libmorvith-qt.so")) << shot.output;
    EXPECT_GT(fs::file_size(dir / "shots" / "one.png"), 0u);
}

TEST(QtModule, APlayerWithoutItsModuleSaysSoAndStillPlaysHeadless) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kStory));
    // The player alone in a folder of its own: no module beside it.
    const fs::path lone = game.newRunFolder() / "lone";
    fs::create_directories(lone);
    fs::copy_file(mt::playerBinary(), lone / "morvith");

    const fs::path dir = game.newRunFolder();
    fs::create_directories(dir / "shots");
    std::ofstream(dir / "replay.txt") << "click 400 100\nclick 400 100\nshot one.png\n";
    const mt::ProcessResult run = mt::runProcess({(lone / "morvith").string(), "--game", game.path().string(),
                                                  "--headless", "--replay", (dir / "replay.txt").string(), "--shots",
                                                  (dir / "shots").string()});
    // The story plays; the shot it cannot write fails the run (status 3).
    EXPECT_EQ(run.status, 3) << run.output;
    EXPECT_NE(run.output.find("cannot write the shot"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("libmorvith-qt.so"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / "shots" / "one.png"));

    // A window cannot be opened without it: status 2 and the reason, before
    // anything is shown.
    const mt::ProcessResult window = mt::runProcess({(lone / "morvith").string(), "--game", game.path().string()});
    EXPECT_EQ(window.status, 2) << window.output;
    EXPECT_NE(window.output.find("cannot open a window"), std::string::npos) << window.output;
    EXPECT_NE(window.output.find("missing"), std::string::npos) << window.output;
}

}  // namespace
