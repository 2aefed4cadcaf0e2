// The archive and script files seen from outside: games made with
// morvith-tool, played by the headless player, judged by the trace.
#include "tests/support/HeadlessRun.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

mt::Members interfaceWithout(const std::string& name) {
    mt::Members m = mt::standardInterface();
    m.erase(name);
    return m;
}

// The one box of a run that ended on a missing file, and its exit status.
void expectFatalBox(const mt::HeadlessRun& run, const char* text) {
    const std::vector<QJsonObject> boxes = run.events("box");
    ASSERT_EQ(boxes.size(), 1u) << mt::describe(run);
    EXPECT_EQ(boxes[0].value("caption").toString(), u("MESSAGE"));
    EXPECT_EQ(boxes[0].value("text").toString(), u(text));
    EXPECT_EQ(run.status, 1) << mt::describe(run);
    const std::vector<QJsonObject> exits = run.events("exit");
    ASSERT_EQ(exits.size(), 1u) << mt::describe(run);
    EXPECT_EQ(exits[0].value("status").toInt(), 1);
    EXPECT_TRUE(run.events("replay-end").empty());
}

TEST(GameFiles, GameMadeWithTheToolsStartsAndShowsItsFirstMessage) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("こんにちは\n[147]NEXT\n二つ目\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 100\n");
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_TRUE(run.events("box").empty()) << mt::describe(run);
    const std::vector<QJsonObject> messages = run.events("message");
    ASSERT_FALSE(messages.empty()) << mt::describe(run);
    EXPECT_EQ(messages[0].value("text").toString(), u("こんにちは"));
}

TEST(GameFiles, MissingMemberShowsTheFatalBoxAndExitsWithOne) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeArchive(interfaceWithout("cur.bmp")));
    ASSERT_TRUE(game.writeScript("text\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 100\n");
    expectFatalBox(run, "cur.bmpファイルが見つからない、またはアクセス拒否。終了します");
}

TEST(GameFiles, LooseFileStandsInForAMissingMember) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeArchive(interfaceWithout("cur.bmp")));
    ASSERT_TRUE(game.writeScript("text\n"));
    game.writeLoose("cur.bmp", mt::standardInterface().at("cur.bmp"));
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 100\n");
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_TRUE(run.events("box").empty()) << mt::describe(run);
}

TEST(GameFiles, MemberCutShortByTheEndOfTheFileIsMissing) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("text\n"));
    // The last member in name order is textwindow_b3_on.bmp: cut one byte off it.
    const std::filesystem::path archive = game.file("bin/ql5_arc.dat");
    std::filesystem::resize_file(archive, std::filesystem::file_size(archive) - 1);
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 100\n");
    expectFatalBox(run, "textwindow_b3_on.bmpファイルが見つからない、またはアクセス拒否。終了します");
}

TEST(GameFiles, MissingArchiveEndsBeforeAnyWindowWithStatusOne) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeScript("text\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 100\n");
    expectFatalBox(run, "bin\\ql5_arc.datファイルが見つからない、またはアクセス拒否。終了します");
}

TEST(GameFiles, MissingScriptIsReportedWithItsPath) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGameArchive());
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 100\n");
    const std::vector<QJsonObject> boxes = run.events("box");
    ASSERT_FALSE(boxes.empty()) << mt::describe(run);
    EXPECT_EQ(boxes[0].value("caption").toString(), u("bin\\ql5_scr.dat"));
    EXPECT_EQ(boxes[0].value("text").toString(), u("プログラムに必要なファイルが見つかりません"));
    EXPECT_GE(run.status, 0) << mt::describe(run);  // it ends by itself, not by a crash
}

}  // namespace
