// Broken and hostile game folders, played headless as child processes with a
// wall-clock guard (that only kills a runaway run) and a memory measure: each
// must end by itself, with the status the README gives, and say what it
// refused or why it stopped on standard error and in the trace.
//
// Under AddressSanitizer (the test build) a limit on address space cannot
// work: the sanitizer reserves terabytes of it up front. There the child's
// peak resident memory is measured instead; elsewhere RLIMIT_AS holds it.
#include "tests/support/GameFolder.h"
#include "tests/support/Process.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAsan = true;
#else
constexpr bool kUnderAsan = false;
#endif

// Far below what the faults took (gigabytes), well above what a run needs
// (the sanitizer's own shadow and quarantine included).
constexpr long kPeakLimitKb = 900L * 1024;
constexpr unsigned long long kAddressSpaceLimit = 1536ULL << 20;
// Only a guard against a run that never ends: the runs take seconds.
constexpr int kWallClockGuardSeconds = 120;

struct PlayedRun {
    int status = -1;
    std::string output;
    std::vector<QJsonObject> trace;
    long peakKb = 0;
    bool killed = false;

    std::vector<QJsonObject> events(const char* ev) const {
        std::vector<QJsonObject> out;
        for (const QJsonObject& o : trace)
            if (o.value("ev").toString() == QLatin1String(ev)) out.push_back(o);
        return out;
    }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const QJsonObject& o : events("message")) out.push_back(o["text"].toString().toStdString());
        return out;
    }
    std::string describe() const {
        std::string s = "status " + std::to_string(status) + ", peak " + std::to_string(peakKb / 1024) +
                        " MiB\n--- output ---\n" + output + "--- trace ---\n";
        for (const QJsonObject& o : trace) s += QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString() + "\n";
        return s;
    }
};

PlayedRun play(mt::GameFolder& game, const std::string& replay, const std::vector<std::string>& extra = {}) {
    const fs::path dir = game.newRunFolder();
    const fs::path replayFile = dir / "replay.txt";
    const fs::path traceFile = dir / "trace.jsonl";
    std::ofstream(replayFile, std::ios::binary) << replay;
    std::vector<std::string> argv = {mt::playerBinary(), "--game",  game.path().string(), "--headless",
                                     "--replay",         replayFile.string(), "--trace", traceFile.string()};
    argv.insert(argv.end(), extra.begin(), extra.end());
    mt::ProcessLimits limits;
    if (!kUnderAsan) limits.addressSpace = kAddressSpaceLimit;
    const mt::ProcessResult r = mt::runProcess(argv, kWallClockGuardSeconds, limits);
    PlayedRun run;
    run.status = r.status;
    run.output = r.output;
    run.peakKb = r.peakRssKb;
    run.killed = r.timedOut;
    std::ifstream in(traceFile, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line));
        if (doc.isObject()) run.trace.push_back(doc.object());
    }
    return run;
}

const char* const kClick = "click 400 100\n";

struct HostileCase {
    const char* what;
    std::string script;
    mt::Members members;
    std::vector<std::string> args;
    int status;
    // What standard error must hold, and the trace line (ev) that says it.
    std::string stderrHas;
    const char* traceEv;
    // Messages the story shows after the hostile part, when it goes on.
    std::vector<std::string> messages;
};

std::vector<HostileCase> hostileCases() {
    std::vector<HostileCase> cases;
    {
        // Twelve buttons, each asking for an 8192 x 8192 area to save the
        // screen under it: 256 MiB each.
        std::string script;
        for (int i = 0; i < 12; ++i) script += "4071;b;g;0;0;sprite.bmp;sprite.bmp;-1;0;0;8192;8192;0;0\n";
        script += "あと\n";
        cases.push_back({"an oversized save area, twelve times",
                         script,
                         {{"sprite.bmp", mt::makeSpriteBmp(40, 30, 0xFF0000, 4)}},
                         {},
                         0,
                         "morvith: 4071: save area of \"b\": 8192 x 8192 pixels refused: pictures in use would pass the "
                         "256 MiB picture memory budget",
                         "picture-refused",
                         {"あと"}});
    }
    {
        // Five RLE pictures of about a kilobyte promising 5600 x 5600 pixels.
        mt::Members members;
        std::string script = "6542";
        for (int i = 1; i <= 5; ++i) {
            const std::string name = "rle" + std::to_string(i) + ".bmp";
            members[name] = mt::makeRle8Bmp(5600, 5600, false);
            script += ";0;0;" + name;
        }
        script += ";10;-1;END\nあと\n";
        cases.push_back({"RLE pictures far larger than their files", script, members, {}, 0,
                         "morvith: rle1.bmp: picture far larger than its file could fill", "picture-error", {"あと"}});
    }
    {
        // A loop of costly commands that never waits, stopped by the token
        // budget.
        cases.push_back({"a costly loop with a small token budget",
                         "始め\n[147]LOOP\n6542;0;0;tall1.bmp;0;0;tall2.bmp;99;0;END\n2315;bg.bmp;0;0\n7115;LOOP\n",
                         {{"tall1.bmp", mt::makeSolidBmp(800, 3000, 0x204060)},
                          {"tall2.bmp", mt::makeSolidBmp(800, 3000, 0x604020)},
                          {"bg.bmp", mt::makeSolidBmp(800, 600, 0x101010)}},
                         {"--max-tokens", "300"},
                         4,
                         "morvith: the script runs without ever waiting at ",
                         "timeout",
                         {"始め"}});
    }
    {
        // A tall picture whose rows are cut: the direction token its header's
        // height asks for is read, not shown as a message.
        mt::Bytes cut = mt::makeSolidBmp(800, 1200, 0x00FF00);
        cut.resize(cut.size() / 2);
        cases.push_back({"a cut tall picture under a screen effect", "19101;2;0;broken_tall.bmp;-1\nあと\n",
                         {{"broken_tall.bmp", cut}}, {}, 0, "morvith: broken_tall.bmp: truncated file", "picture-error",
                         {"あと"}});
    }
    return cases;
}

TEST(HostileGames, EachEndsByItselfWithinItsMemoryWithTheDocumentedStatusAndMessage) {
    for (const HostileCase& c : hostileCases()) {
        SCOPED_TRACE(c.what);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGame(c.script, c.members));
        const PlayedRun run = play(game, std::string(kClick) + kClick, c.args);
        EXPECT_FALSE(run.killed) << run.describe();
        EXPECT_EQ(run.status, c.status) << run.describe();
        if (kUnderAsan) EXPECT_LT(run.peakKb, kPeakLimitKb) << run.describe();
        EXPECT_NE(run.output.find(c.stderrHas), std::string::npos) << run.describe();
        EXPECT_FALSE(run.events(c.traceEv).empty()) << run.describe();
        EXPECT_EQ(run.messages(), c.messages) << run.describe();
        const std::vector<QJsonObject> exits = run.events("exit");
        ASSERT_EQ(exits.size(), 1u) << run.describe();
        EXPECT_EQ(exits[0]["status"].toInt(), c.status);
        EXPECT_TRUE(run.events("fatal").empty()) << run.describe();
    }
}

TEST(HostileGames, TheRefusalLineNamesTheCommandTheNameAndTheSize) {
    mt::GameFolder game;
    std::string script = "4071;b;g;0;0;sprite.bmp;sprite.bmp;-1;0;0;8192;8192;0;0\n";
    script += "6542;0;0;big1.bmp;0;0;big2.bmp;0;0;big3.bmp;0;0;big4.bmp;99;-1;END\n";
    mt::Members members{{"sprite.bmp", mt::makeSpriteBmp(40, 30, 0xFF0000, 4)}};
    for (int i = 1; i <= 4; ++i) members["big" + std::to_string(i) + ".bmp"] = mt::makeRle8Bmp(4096, 4096, true);
    ASSERT_TRUE(game.writeGame(script + "あと\n", members));
    const PlayedRun run = play(game, kClick);
    EXPECT_EQ(run.status, 0) << run.describe();
    const std::vector<QJsonObject> refused = run.events("picture-refused");
    ASSERT_GE(refused.size(), 2u) << run.describe();
    EXPECT_EQ(refused[0]["command"].toInt(), 4071);
    EXPECT_EQ(refused[0]["what"].toString(), "save area");
    EXPECT_EQ(refused[0]["name"].toString(), "b");
    EXPECT_EQ(refused[0]["width"].toInt(), 8192);
    EXPECT_EQ(refused[0]["height"].toInt(), 8192);
    // Three pictures of 64 MiB fit with what the game holds anyway; the
    // fourth does not.
    ASSERT_EQ(refused.size(), 2u) << run.describe();
    EXPECT_EQ(refused[1]["command"].toInt(), 6542);
    EXPECT_EQ(refused[1]["what"].toString(), "picture");
    EXPECT_EQ(refused[1]["name"].toString(), "big4.bmp");
    EXPECT_EQ(refused[1]["width"].toInt(), 4096);
    EXPECT_EQ(refused[1]["height"].toInt(), 4096);
    // The refused picture is no broken file.
    EXPECT_TRUE(run.events("picture-error").empty()) << run.describe();
    EXPECT_EQ(run.messages(), std::vector<std::string>{"あと"});
}

TEST(HostileGames, ACostlyLoopStopsAtItsTokenBudgetNotThousandsOfCommandsLater) {
    // Each turn reads about twenty tokens: with a budget of 300 the loop
    // turns some fifteen times. Counted in commands and looked at every few
    // thousand of them, it turned over a thousand times.
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("[147]LOOP\n6542;0;0;a.bmp;99;0;END\n2315;bg.bmp;0;0\n7115;LOOP\n",
                               {{"a.bmp", mt::makeSolidBmp(100, 100, 0x204060)},
                                {"bg.bmp", mt::makeSolidBmp(800, 600, 0x101010)}}));
    const PlayedRun run = play(game, kClick, {"--max-tokens", "300"});
    EXPECT_EQ(run.status, 4) << run.describe();
    const size_t turns = run.events("sequence").size();
    EXPECT_GE(turns, 10u) << run.describe();
    EXPECT_LE(turns, 30u) << run.describe();
    const std::vector<QJsonObject> timeouts = run.events("timeout");
    ASSERT_EQ(timeouts.size(), 1u) << run.describe();
    EXPECT_EQ(timeouts[0]["reason"].toString(), "the script runs without ever waiting");
}

}  // namespace
