// The interpreter end to end: scripts compiled into game folders with the
// project's tools, played headless with replays; the trace's message, box,
// exit and vars lines are checked.
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <map>
#include <string>
#include <vector>

namespace {

// Each test hands a script text and a replay text to play, which runs the game to its end and
// returns a HeadlessRun. The helpers below then turn one kind of trace event into plain C++
// values, so a test can compare a whole list or map at once. A variable is compared by number and
// text together, and a name missing from the expected map is as much a failure as a wrong value.
// The tests share no state: each run gets its own game folder.
struct Var {
    int number = 0;
    std::string text;
    bool operator==(const Var& o) const { return number == o.number && text == o.text; }
};
using Vars = std::map<std::string, Var>;

// Keeps the trace's order. toStdString gives UTF-8, which is what the Japanese literals in the
// tests are compared as.
std::vector<std::string> messages(const mt::HeadlessRun& run) {
    std::vector<std::string> out;
    for (const QJsonObject& o : run.events("message")) out.push_back(o["text"].toString().toStdString());
    return out;
}

// The rows of the last `vars` line.
Vars vars(const mt::HeadlessRun& run) {
    Vars out;
    const auto lines = run.events("vars");
    // Guards back() below. A run without a `vars` line thus looks the same as one whose last line
    // has no rows.
    if (lines.empty()) return out;
    for (const QJsonValue& row : lines.back()["rows"].toArray()) {
        const QJsonObject r = row.toObject();
        // Keyed by name, so the order of the rows doesn't matter; if a name came twice, the later
        // row would win.
        out[r["name"].toString().toStdString()] = {r["number"].toInt(), r["text"].toString().toStdString()};
    }
    return out;
}

using mt::BoxLine;

std::vector<BoxLine> boxes(const mt::HeadlessRun& run) { return mt::boxLines(run); }

// The status of the one `exit` line, -1 when there is none or more than one.
int exitStatus(const mt::HeadlessRun& run) {
    const auto lines = run.events("exit");
    return lines.size() == 1 ? lines[0]["status"].toInt() : -1;
}

mt::HeadlessRun play(const std::string& script, const std::string& replay) {
    mt::GameFolder game;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't stand in a
    // function that returns one. After a failed write the run is still attempted.
    EXPECT_TRUE(game.writeGame(script));
    return mt::runHeadless(game, replay);
}

constexpr const char* kClick = "click 400 100\n";

// n clicks away from the text window, then `after`.
std::string clicks(int n, const char* after = "") {
    std::string replay;
    for (int i = 0; i < n; ++i) replay.append(kClick);
    return replay.append(after);
}

// The first click leads to x=5*3 and the second message, the second click to 3230. The third click
// is spare: with it still unused there is no `replay-end` line, and the third text is never shown.
TEST(ScriptEndToEnd, MessagesVariablesAndTheEndCommand) {
    const mt::HeadlessRun run = play("50001;x;5\n"
                                     "50001;name;太郎\n"
                                     "一つ目\n"
                                     "51100;x=x*3\n"
                                     "二つ目\n"
                                     "3230;\n"
                                     "三つ目\n",
                                     clicks(3));
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(messages(run), (std::vector<std::string>{"一つ目", "二つ目"}));
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
    EXPECT_EQ(vars(run), (Vars{{"x", {15, ""}}, {"name", {0, "太郎"}}}));
    EXPECT_TRUE(run.events("replay-end").empty());
}

TEST(ScriptEndToEnd, A3333AfterOneSeparatorHoldsTheStory) {
        // ";3333;" right after the line end: the clicks after the first do nothing.
    mt::HeadlessRun run = play("最初\n;3333;50001;x;1\n3230;\n", clicks(3));
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(run.events("replay-end").size(), 1u) << mt::describe(run);
    // The assignment after 3333 was not reached, although all three clicks were played.
    EXPECT_EQ(vars(run), Vars{});
    // "3333;" right after the line end: the second click goes on.
    run = play("最初\n3333;50001;x;1\n3230;\n", clicks(3));
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_TRUE(run.events("replay-end").empty()) << mt::describe(run);
    EXPECT_EQ(vars(run), (Vars{{"x", {1, ""}}}));
}

TEST(ScriptEndToEnd, EscapeAsksBeforeTheEnd) {
    const mt::HeadlessRun run = play("テスト\n3230;\n", "key escape\nanswer cancel\nkey escape\nanswer ok\n");
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    // Caption, text and answer of each box. The first answer returns to the game, so Escape can
    // ask again. The replay has no click, so the exit comes from the box and not from 3230.
    EXPECT_EQ(boxes(run), (std::vector<BoxLine>{{"MESSAGE", "終了します", "cancel"}, {"MESSAGE", "終了します", "ok"}}));
    EXPECT_EQ(messages(run), (std::vector<std::string>{"テスト"}));
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
}

TEST(ScriptEndToEnd, AQuitRequestAsksToo) {
    const mt::HeadlessRun run = play("テスト\n3230;\n", "quit\nanswer cancel\nquit\nanswer ok\n");
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(boxes(run).size(), 2u) << mt::describe(run);
    EXPECT_EQ(exitStatus(run), 0);
}

// 411 finds the return stack empty. The box needs no line in the replay, and the script then goes
// on with the next command, which sets `after`.
TEST(ScriptEndToEnd, AReturnWithoutACallShowsScriptErr) {
    const mt::HeadlessRun run = play("411;\n50001;after;1\n3230;\n", "");
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    ASSERT_EQ(boxes(run).size(), 1u) << mt::describe(run);
    EXPECT_EQ(boxes(run)[0].caption, "MESSAGE");
    EXPECT_EQ(boxes(run)[0].text, "SCRIPTERR");
    EXPECT_EQ(vars(run), (Vars{{"after", {1, ""}}}));
}

TEST(ScriptEndToEnd, ConditionsAndCalculations) {
    const mt::HeadlessRun run = play("50001;n;3\n"
                                     "50080;n==3\n{50001;A;1\n}\n50083\n{50001;B;1\n}\n"
                                     "50001;a;4\n"
                                     "50080;a+1<5\n{50001;C;1\n}\n"
                                     "50001;b;0+a*2\n"
                                     "51100;b=b+a*2\n"
                                     "3230;\n",
                                     "");
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
    // The condition a+1<5 also stores its sum: a goes from 4 to 5, and as 5<5 is false, C stays
    // unset. Calculation runs from left to right without precedence: b starts as (0+5)*2=10 and
    // ends as (10+5)*2=30, where precedence would give 20.
    EXPECT_EQ(vars(run), (Vars{{"n", {3, ""}}, {"A", {1, ""}}, {"a", {5, ""}}, {"b", {30, ""}}}));
}

TEST(ScriptEndToEnd, CallsReturnAndReadTheSectionNameAgain) {
    const mt::HeadlessRun run = play("414;第一\n"
                                     "50001;back;1\n"
                                     "3230;\n"
                                     "[147]第一\n"
                                     "414;Sub\n"
                                     "411;\n"
                                     "[147]Sub\n"
                                     "50001;sub;1\n"
                                     "411;\n",
                                     kClick);
    // The one click in the replay is needed to get past the name shown as a message; only then is
    // `back` set. The name Sub is read again too but shows nothing.
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
    // Back from the call by a Japanese name, the name itself is a message.
    EXPECT_EQ(messages(run), (std::vector<std::string>{"第一"}));
    EXPECT_EQ(vars(run), (Vars{{"sub", {1, ""}}, {"back", {1, ""}}}));
}

TEST(ScriptEndToEnd, TheWaitTakesItsTime) {
    const mt::HeadlessRun run = play("9114;1500\n50001;w;1\n3230;\n", "");
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
    const auto exits = run.events("exit");
    ASSERT_EQ(exits.size(), 1u);
    // Only a lower bound, so a slower run still passes.
    EXPECT_GE(exits[0]["t"].toInt(), 1500);
    EXPECT_EQ(vars(run), (Vars{{"w", {1, ""}}}));
}

// The script has no end command. The first click leaves the message, the second falls on the end
// of the text, and Escape must still bring up the question.
TEST(ScriptEndToEnd, AtTheEndOfTheTextThePlayerCanStillQuit) {
    const mt::HeadlessRun run = play("最後\n", clicks(2, "key escape\nanswer ok\n"));
    EXPECT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(messages(run), (std::vector<std::string>{"最後"}));
    EXPECT_EQ(boxes(run).size(), 1u) << mt::describe(run);
    EXPECT_EQ(exitStatus(run), 0);
}

// `end` holds 3230, so the line "end;" ends the game before x is set.
TEST(ScriptEndToEnd, ATokenNamingAVariableRunsAsItsValue) {
    const mt::HeadlessRun run = play("50001;end;3230\nend;\n50001;x;1\n", "");
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
    EXPECT_EQ(vars(run), (Vars{{"end", {3230, ""}}}));
}

TEST(ScriptEndToEnd, RandomNumbersStayInTheirRange) {
    const mt::HeadlessRun run = play("50001;r;0\n50032;r;1;6\n3230;\n", "");
    EXPECT_EQ(exitStatus(run), 0) << mt::describe(run);
    // A missing r would be created here as 0, and an r that 50032 left alone would still be 0;
    // both fail the lower bound.
    const int r = vars(run)["r"].number;
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
}

}  // namespace
