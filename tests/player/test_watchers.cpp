// The player's watchers on the demo: attached to every hook, they change
// nothing the game does (the trace and the shots are the same bytes as
// without them, and as the player's own run), and they see the story as the
// trace tells it: its messages, choices and pictures in order, and a wait
// for the player ended only after one began.
#include "tests/support/HeadlessRun.h"
#include "tests/support/Process.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using mt::lines;
using mt::readFile;

// The lines of `log` that start with `kind` and a space, without it.
std::vector<std::string> events(const std::vector<std::string>& log, const std::string& kind) {
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.rfind(kind + " ", 0) == 0) out.push_back(l.substr(kind.size() + 1));
    return out;
}

std::vector<std::string> traceTexts(const mt::HeadlessRun& run, const char* ev, const char* field) {
    std::vector<std::string> out;
    for (const QJsonObject& o : run.events(ev)) out.push_back(o[field].toString().toStdString());
    return out;
}

// One headless run of the demo by the watched player, in `dir`.
struct WatchedRun {
    mt::ProcessResult result;
    std::string trace;
    fs::path shots;
    std::vector<std::string> log;
};

WatchedRun playWatched(const fs::path& dir, bool watch) {
    WatchedRun run;
    fs::create_directories(dir / "shots");
    run.shots = dir / "shots";
    std::vector<std::string> argv = {MORVITH_WATCHED_PLAYER, MORVITH_DEMO_GAME, MORVITH_DEMO_REPLAY,
                                     (dir / "trace.jsonl").string(), run.shots.string()};
    if (watch) argv.push_back((dir / "watch.log").string());
    run.result = mt::runProcess(argv);
    run.trace = readFile(dir / "trace.jsonl");
    if (watch) run.log = lines(readFile(dir / "watch.log"));
    return run;
}

class Watchers : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("morvith-watchers-" + std::to_string(getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Watchers, ChangeNothingTheDemoDoesAndSeeItsStoryInOrder) {
    fs::create_directories(dir / "player");
    const mt::HeadlessRun player = mt::runHeadlessIn(MORVITH_DEMO_GAME, dir / "player", readFile(MORVITH_DEMO_REPLAY));
    ASSERT_EQ(player.status, 0) << mt::describe(player);
    const WatchedRun bare = playWatched(dir / "bare", false);
    const WatchedRun watched = playWatched(dir / "watched", true);
    ASSERT_EQ(bare.result.status, 0) << bare.result.output;
    ASSERT_EQ(watched.result.status, 0) << watched.result.output;

    // The same bytes: the trace, and every shot.
    const std::string playerTrace = readFile(dir / "player" / "trace.jsonl");
    ASSERT_FALSE(playerTrace.empty());
    EXPECT_EQ(bare.trace, playerTrace);
    EXPECT_EQ(watched.trace, playerTrace);
    std::vector<std::string> shotNames;
    for (const fs::directory_entry& shot : fs::directory_iterator(player.shots)) {
        const std::string name = shot.path().filename().string();
        shotNames.push_back(name);
        const std::string bytes = readFile(shot.path());
        EXPECT_EQ(readFile(bare.shots / name), bytes) << name;
        EXPECT_EQ(readFile(watched.shots / name), bytes) << name;
    }
    EXPECT_EQ(shotNames.size(), 5u);

    // The watcher saw every message of the trace, in order, names filled in.
    const std::vector<std::string> messages = traceTexts(player, "message", "text");
    ASSERT_GE(messages.size(), 10u);
    EXPECT_EQ(events(watched.log, "message"), messages);

    // Each choice menu, with its group name first.
    const std::vector<std::string> choices = events(watched.log, "choice");
    const std::vector<std::string> choiceNames = traceTexts(player, "choice", "name");
    ASSERT_EQ(choices.size(), choiceNames.size());
    ASSERT_FALSE(choices.empty());
    for (size_t i = 0; i < choices.size(); ++i) {
        EXPECT_EQ(choices[i].substr(0, choices[i].find(' ')), choiceNames[i]) << choices[i];
        EXPECT_NE(choices[i].find(" | "), std::string::npos) << "a choice without lines: " << choices[i];
    }

    // The backgrounds are among the pictures, in their order.
    const std::vector<std::string> pictures = events(watched.log, "picture");
    size_t at = 0;
    for (const std::string& background : traceTexts(player, "background", "name")) {
        while (at < pictures.size() && pictures[at] != background) ++at;
        ASSERT_LT(at, pictures.size()) << "background not seen in order: " << background;
        ++at;
    }

    // A wait ends only after one began; a message that waits for a click
    // begins a click wait before anything else happens.
    bool open = false;
    int began = 0;
    for (size_t i = 0; i < watched.log.size(); ++i) {
        const std::string& l = watched.log[i];
        if (l.rfind("wait-began ", 0) == 0) {
            open = true;
            ++began;
        } else if (l == "wait-ended") {
            EXPECT_TRUE(open) << "line " << i << ": a wait ended that had not begun";
            open = false;
        }
    }
    EXPECT_GE(began, 10);
    EXPECT_EQ(events(watched.log, "wait-began").front(), "click");
    EXPECT_NE(std::find(watched.log.begin(), watched.log.end(), "wait-began choice"), watched.log.end());
    EXPECT_NE(std::find(watched.log.begin(), watched.log.end(), "wait-began regions"), watched.log.end());
}

}  // namespace
