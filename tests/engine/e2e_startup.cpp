// Start-up, the main window's menu and every way out, end to end: games made
// with the project's tools, played by `morvith --headless`, judged by the
// trace. Also the player's command line.
#include "tests/support/HeadlessRun.h"
#include "tests/support/Process.h"

#include <QImage>
#include <QJsonArray>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> messages(const mt::HeadlessRun& run) {
    std::vector<std::string> out;
    for (const QJsonObject& o : run.events("message")) out.push_back(o["text"].toString().toStdString());
    return out;
}

using mt::BoxLine;

std::vector<BoxLine> boxes(const mt::HeadlessRun& run) { return mt::boxLines(run); }

// The `on` field of every `fullscreen` line, in order.
std::vector<bool> fullScreenSwitches(const mt::HeadlessRun& run) {
    std::vector<bool> out;
    for (const QJsonObject& o : run.events("fullscreen")) out.push_back(o["on"].toBool());
    return out;
}

// Every way out writes one `exit` line with the status, then one `vars` line,
// and nothing after them.
void expectEnd(const mt::HeadlessRun& run, int status) {
    EXPECT_EQ(run.status, status) << mt::describe(run);
    ASSERT_GE(run.trace.size(), 2u) << mt::describe(run);
    EXPECT_EQ(run.events("exit").size(), 1u) << mt::describe(run);
    EXPECT_EQ(run.events("vars").size(), 1u) << mt::describe(run);
    const QJsonObject& exit = run.trace[run.trace.size() - 2];
    EXPECT_EQ(exit["ev"].toString(), "exit") << mt::describe(run);
    EXPECT_EQ(exit["status"].toInt(-1), status) << mt::describe(run);
    EXPECT_EQ(run.trace.back()["ev"].toString(), "vars") << mt::describe(run);
    EXPECT_TRUE(run.trace.back()["rows"].isArray()) << mt::describe(run);
}

// The index in the trace of the first line of that kind, -1 when none.
int firstIndex(const mt::HeadlessRun& run, const char* ev) {
    for (size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i]["ev"].toString() == ev) return static_cast<int>(i);
    return -1;
}

const char* const kStory = "一つ目\n二つ目\n三つ目\n";
const char* const kClick = "click 400 100\n";
const BoxLine kQuitCancel{"MESSAGE", "終了します", "cancel"};
const BoxLine kQuitOk{"MESSAGE", "終了します", "ok"};

mt::HeadlessRun play(const std::string& replay, const std::vector<std::string>& args = {}) {
    mt::GameFolder game;
    EXPECT_TRUE(game.writeGame(kStory));
    return mt::runHeadless(game, replay, args);
}

TEST(StartUp, TheStoryStartsAndEscapeThenCancelChangesNothing) {
    mt::GameFolder game;  // kept: the shots live beside it
    ASSERT_TRUE(game.writeGame(kStory));
    const mt::HeadlessRun run = mt::runHeadless(game, std::string("shot first.png\nkey escape\nanswer cancel\n") + kClick);
    expectEnd(run, 0);
    // The first message is on the screen in the text window loaded at (52, 448).
    const QImage first = run.shot("first.png");
    ASSERT_FALSE(first.isNull()) << mt::describe(run);
    EXPECT_EQ(mt::pixelAt(first, 52, 448), 0x203060u);
    EXPECT_EQ(mt::pixelAt(first, 52 + 695, 448 + 139), 0x203060u);
    EXPECT_NE(mt::pixelAt(first, 51, 447), 0x203060u);
    EXPECT_EQ(run.events("replay-end").size(), 1u);
    EXPECT_EQ(boxes(run), (std::vector<BoxLine>{kQuitCancel}));
    // The next click goes on with the story where it stood.
    EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目", "二つ目"}));
    EXPECT_TRUE(fullScreenSwitches(run).empty());
}

TEST(StartUp, QuittingFromTheMenuOrTheCloseBoxAsksFirst) {
    struct Case {
        const char* how;
        std::string replay;
    };
    const Case cases[] = {
        {"menu", std::string("menu quit\nanswer cancel\n") + kClick + "menu quit\nanswer ok\n" + kClick},
        {"close box", std::string("quit\nanswer cancel\n") + kClick + "quit\nanswer ok\n" + kClick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const mt::HeadlessRun run = play(c.replay);
        expectEnd(run, 0);
        EXPECT_EQ(boxes(run), (std::vector<BoxLine>{kQuitCancel, kQuitOk}));
        EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目", "二つ目"}));
        // The run ended on the answer, not on the replay running out.
        EXPECT_TRUE(run.events("replay-end").empty());
    }
}

TEST(StartUp, FullScreenFromTheMenuAndBack) {
    const mt::HeadlessRun run = play(std::string("menu fullscreen\n") + kClick + "menu fullscreen\n" + kClick);
    expectEnd(run, 0);
    EXPECT_EQ(fullScreenSwitches(run), (std::vector<bool>{true, false}));
    EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目", "二つ目", "三つ目"}));
    const std::vector<QJsonObject> menus = run.events("menu");
    ASSERT_EQ(menus.size(), 2u);
    for (const QJsonObject& m : menus) {
        EXPECT_EQ(m["item"].toString(), "fullscreen");
        EXPECT_TRUE(m["chosen"].toBool());
    }
}

TEST(StartUp, AConfirmedExitInFullScreenLeavesItBeforeTheEnd) {
    const mt::HeadlessRun run = play("menu fullscreen\nkey escape\nanswer ok\n" + std::string(kClick));
    expectEnd(run, 0);
    EXPECT_EQ(boxes(run), (std::vector<BoxLine>{kQuitOk}));
    EXPECT_EQ(fullScreenSwitches(run), (std::vector<bool>{true, false}));
    // The question first, then the way back to the window, then the end.
    int leftAt = -1;
    for (size_t i = 0; i < run.trace.size(); ++i)
        if (run.trace[i]["ev"].toString() == "fullscreen" && !run.trace[i]["on"].toBool()) leftAt = static_cast<int>(i);
    EXPECT_LT(firstIndex(run, "box"), leftAt);
    EXPECT_LT(leftAt, firstIndex(run, "exit"));
    EXPECT_TRUE(run.events("replay-end").empty());
}

TEST(StartUp, AScriptCanForbidFullScreenAndTheMenuItemThenDoesNothing) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("一つ目\n2630;\n二つ目\n2633;\n三つ目\n"));
    const mt::HeadlessRun run = mt::runHeadless(
        game, std::string("menu fullscreen\n") + kClick + "menu fullscreen\n" + kClick + "menu fullscreen\n");
    expectEnd(run, 0);
    // In full screen at the first message; 2630 leaves it; the menu item is
    // then disabled; after 2633 it works again.
    EXPECT_EQ(fullScreenSwitches(run), (std::vector<bool>{true, false, true}));
    const std::vector<QJsonObject> menus = run.events("menu");
    ASSERT_EQ(menus.size(), 3u);
    EXPECT_TRUE(menus[0]["chosen"].toBool());
    EXPECT_FALSE(menus[1]["chosen"].toBool());
    EXPECT_TRUE(menus[2]["chosen"].toBool());
}

TEST(StartUp, TheDesktopMustHaveAtLeastSixteenBitsPerPixel) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kStory));
    // An 8-bit desktop: the message, then the end; the story never starts.
    mt::HeadlessRun run = mt::runHeadless(game, kClick, {"--desktop", "1024x768x8"});
    expectEnd(run, 0);
    EXPECT_EQ(boxes(run),
              (std::vector<BoxLine>{{"MESSAGE", "ハイカラー以上の環境で起動してください（フルカラー推奨）", "ok"}}));
    EXPECT_TRUE(messages(run).empty()) << mt::describe(run);
    EXPECT_TRUE(run.events("replay-end").empty()) << "the replay was consulted: the story ran";

    // High colour is enough, also on a desktop no larger than the game.
    run = mt::runHeadless(game, kClick, {"--desktop", "800x600x16"});
    expectEnd(run, 0);
    EXPECT_TRUE(boxes(run).empty()) << mt::describe(run);
    EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目", "二つ目"}));
}

TEST(StartUp, MissingFilesAreMetInTheOrderOfTheStartUpSequence) {
    const std::string fatal = "ファイルが見つからない、またはアクセス拒否。終了します";
    const BoxLine noPatterns{"ERRMESSAGE", "ファイルが見つかりません", "ok"};
    struct Case {
        std::vector<std::string> missing;
        std::vector<BoxLine> boxes;
        int status;
    };
    const Case cases[] = {
        // The fade patterns only warn: start-up goes on and the story runs.
        {{"feadpat.dat"}, {noPatterns}, 0},
        // The text window comes before the fade patterns, which come before
        // the indicator, which comes before the choice frame.
        {{"textwindow.bmp", "feadpat.dat"}, {{"MESSAGE", "textwindow.bmp" + fatal, "ok"}}, 1},
        {{"feadpat.dat", "cur.bmp"}, {noPatterns, {"MESSAGE", "cur.bmp" + fatal, "ok"}}, 1},
        {{"cur.bmp", "selectwindow.bmp"}, {{"MESSAGE", "cur.bmp" + fatal, "ok"}}, 1},
        {{"selectwindow.bmp", "textwindow_b2_on.bmp"}, {{"MESSAGE", "selectwindow.bmp" + fatal, "ok"}}, 1},
        // The buttons in their order: FF (b2), menu (b1), screen mode (b3).
        {{"textwindow_b1_off.bmp", "textwindow_b3_on.bmp"}, {{"MESSAGE", "textwindow_b1_off.bmp" + fatal, "ok"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing.front());
        mt::GameFolder game;
        mt::Members members = mt::standardInterface();
        for (const std::string& name : c.missing) members.erase(name);
        ASSERT_TRUE(game.writeArchive(members));
        ASSERT_TRUE(game.writeScript(kStory));
        const mt::HeadlessRun run = mt::runHeadless(game, kClick);
        expectEnd(run, c.status);
        EXPECT_EQ(boxes(run), c.boxes);
        if (c.status == 0)
            EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目", "二つ目"}));
        else
            EXPECT_TRUE(messages(run).empty());
    }
}

TEST(StartUp, AMissingArchiveEndsTheProgramBeforeTheDisplayCheck) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeScript(kStory));
    // Even on a desktop the display check would refuse, the archive is reported.
    const mt::HeadlessRun run = mt::runHeadless(game, kClick, {"--desktop", "1024x768x8"});
    expectEnd(run, 1);
    EXPECT_EQ(boxes(run), (std::vector<BoxLine>{
                              {"MESSAGE", "bin\\ql5_arc.datファイルが見つからない、またはアクセス拒否。終了します", "ok"}}));
}

TEST(StartUp, AMissingScriptIsToldOnceAndTheGameNeverStarts) {
    // Anything but a regular file at the script's place counts as missing:
    // a folder, a FIFO (which would block the start in open()), a device.
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"no file", [](const std::filesystem::path&) {}, "the script file is missing; the game cannot start"},
        {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "is not a regular file; the game cannot start"},
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file; the game cannot start"},
        {"/dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "is not a regular file; the game cannot start"},
        {"/dev/null", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/null", p); },
         "is not a regular file; the game cannot start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGameArchive());
        c.make(game.file("bin/ql5_scr.dat"));
        const mt::HeadlessRun run = mt::runHeadless(game, kClick);
        // One warning, then the end with status 1: no second load, no exit
        // question, no message, and the replay is never consulted.
        expectEnd(run, 1);
        EXPECT_EQ(boxes(run), (std::vector<BoxLine>{{"bin\\ql5_scr.dat", "プログラムに必要なファイルが見つかりません", "ok"}}));
        EXPECT_TRUE(messages(run).empty()) << mt::describe(run);
        EXPECT_TRUE(run.events("replay-end").empty()) << mt::describe(run);
        EXPECT_NE(run.output.find(std::string("morvith: bin/ql5_scr.dat: ") + c.reason + "\n"), std::string::npos)
            << run.output;
    }
}

TEST(StartUp, AnArchiveThatIsNoRegularFileIsMissing) {
    for (const char* what : {"a folder", "a FIFO"}) {
        SCOPED_TRACE(what);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeScript(kStory));
        const std::filesystem::path arc = game.file("bin/ql5_arc.dat");
        if (std::string(what) == "a folder")
            std::filesystem::create_directory(arc);
        else
            ASSERT_EQ(::mkfifo(arc.c_str(), 0600), 0);
        const mt::HeadlessRun run = mt::runHeadless(game, kClick);
        expectEnd(run, 1);
        EXPECT_EQ(boxes(run), (std::vector<BoxLine>{
                                  {"MESSAGE", "bin\\ql5_arc.datファイルが見つからない、またはアクセス拒否。終了します", "ok"}}));
        EXPECT_NE(run.output.find("morvith: bin/ql5_arc.dat: "), std::string::npos) << run.output;
    }
}

TEST(StartUp, AScriptThatNeverWaitsEndsAtTheTimeLimitSayingWhere) {
    // The loops the language allows: a jump or a call back to the same place
    // with nothing between that waits. The run ends as at --max-ms, and the
    // timeout line says where the script was.
    struct Case {
        const char* how;
        const char* script;
        const char* where;
    };
    const Case cases[] = {
        {"a jump to itself", "一つ目\n[147]LOOP\n50001;x;1\n7115;LOOP\n", "section LOOP"},
        {"a call to itself", "一つ目\n[147]AGAIN\n414;AGAIN\n", "section AGAIN"},
        {"a zero wait between", "一つ目\n[147]SPIN\n9114;0\n7115;SPIN\n", "section SPIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGame(c.script));
        const mt::HeadlessRun run = mt::runHeadless(game, kClick, {"--max-ms", "5000", "--max-tokens", "50000"});
        expectEnd(run, 4);
        EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目"}));
        const std::vector<QJsonObject> timeouts = run.events("timeout");
        ASSERT_EQ(timeouts.size(), 1u) << mt::describe(run);
        EXPECT_EQ(timeouts[0]["t"].toInt(), 5000);
        const std::string where = timeouts[0]["where"].toString().toStdString();
        EXPECT_NE(where.find(c.where), std::string::npos) << where;
        EXPECT_NE(run.output.find("morvith: the script runs without ever waiting at " + where), std::string::npos)
            << run.output;
    }
}

TEST(StartUp, LongWorkThatEndsIsNotCutShort) {
    // 30,000 turns of a counting loop read well over the token budget given
    // here in total, but the script waits in between: each stretch without a
    // wait stays under it, and time goes on as always.
    const char* script =
        "50001;n;0\n"
        "[147]COUNT\n51100;n=n+1\n50080;n<3000\n{7115;COUNT\n}\n"
        "9114;100\n50001;m;0\n"
        "[147]MORE\n51100;m=m+1\n50080;m<3000\n{7115;MORE\n}\n"
        "終わり\n";
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(script));
    const mt::HeadlessRun run = mt::runHeadless(game, kClick, {"--max-tokens", "40000"});
    expectEnd(run, 0);
    ASSERT_EQ(messages(run), (std::vector<std::string>{"終わり"})) << mt::describe(run);
    EXPECT_EQ(run.events("message")[0]["t"].toInt(), 100);
    EXPECT_TRUE(run.events("timeout").empty());
}

TEST(StartUp, EveryWayOutEndsWithTheExitAndVarsLines) {
    struct Case {
        const char* how;
        std::string script, replay;
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {"the end command", "50001;x;7\n一つ目\n3230;\n", kClick, {}, 0},
        {"the replay runs out", "50001;x;7\n一つ目\n二つ目\n", kClick, {}, 0},
        {"the time limit", "50001;x;7\n一つ目\n", "wait 100000\n", {"--max-ms", "5000"}, 4},
        {"the exit question", "50001;x;7\n一つ目\n", "key escape\nanswer ok\n", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGame(c.script));
        const mt::HeadlessRun run = mt::runHeadless(game, c.replay, c.args);
        expectEnd(run, c.status);
        const QJsonArray rows = run.trace.back()["rows"].toArray();
        ASSERT_EQ(rows.size(), 1) << mt::describe(run);
        EXPECT_EQ(rows[0].toObject()["name"].toString(), "x");
        EXPECT_EQ(rows[0].toObject()["number"].toInt(), 7);
    }
}

TEST(CommandLine, BadOptionsEndWithOneLineAndStatusTwo) {
    const std::string missing = (std::filesystem::temp_directory_path() / "morvith-no-such-dir" / "x.replay").string();
    struct Case {
        std::vector<std::string> args;
        std::string named;  // what the line must name
    };
    const Case cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--headless", "--replay"}, "--replay"},
        {{"--headless", "--replay", missing}, missing},
        {{"--replay", "a.replay"}, "--headless"},
        {{"--headless", "--max-ms", "soon"}, "soon"},
        {{"--headless", "--desktop", "800by600"}, "800by600"},
        {{"--headless", "--desktop", "0x600"}, "0x600"},
        {{"--headless", "--trace", "/nonexistent/morvith-trace.jsonl"}, "/nonexistent/morvith-trace.jsonl"},
        // A wrong game folder is reported before any display is opened.
        {{"--game", "/nonexistent/morvith-game"}, "/nonexistent/morvith-game"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{mt::playerBinary()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const mt::ProcessResult r = mt::runProcess(argv, 30);
        SCOPED_TRACE(c.args.front() + " -> " + r.output);
        EXPECT_EQ(r.status, 2);
        ASSERT_FALSE(r.output.empty());
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << "not one line";
        EXPECT_NE(r.output.find(c.named), std::string::npos);
    }
}

TEST(CommandLine, HelpAndVersionEndWithStatusZero) {
    mt::ProcessResult r = mt::runProcess({mt::playerBinary(), "--help"}, 30);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.rfind("Usage: morvith", 0), 0u) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos);
    r = mt::runProcess({mt::playerBinary(), "--version"}, 30);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.rfind("morvith ", 0), 0u) << r.output;
}

}  // namespace
