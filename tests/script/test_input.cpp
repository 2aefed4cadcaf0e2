// The run loop's stops and the input steps: clicks and the space key resume,
// the 3333 hold, queued keys discarded, region clicks, the exit question in
// every mode, the control commands and the wait.
#include "ScriptFixture.h"

namespace scripttest {
namespace {

using Input = ScriptTest;

TEST_F(Input, ClicksAndSpaceResumeAfterAStop) {
    run("21470;\n50001;a;1\n21470;\n50001;b;1\n21470;\n50001;c;1\n21470;");
    setInputMode(*e, 1);
    click();
    drain();
    EXPECT_TRUE(defined("a"));
    EXPECT_FALSE(defined("b"));
    key(plat::VK_SPACE);
    drain();
    EXPECT_TRUE(defined("b"));
    // Other keys and buttons do nothing.
    key(plat::VK_RETURN);
    key('A');
    post(plat::WM_RBUTTONDOWN);
    drain();
    EXPECT_FALSE(defined("c"));
    EXPECT_EQ(e->inputMode, 1);
    EXPECT_EQ(e->inputStep, clickStep);
}

TEST_F(Input, A3333WrittenAfterOneSeparatorHoldsTheScript) {
    // Two spellings: ";3333;" after the line end holds, "3333;" does not.
    struct Case {
        const char* script;
        bool resumes;
    } cases[] = {
        {"こんにちは\n;3333;50001;x;1\n21470;", false},
        {"こんにちは\n3333;50001;x;1\n21470;", true},
        {"21470\n,3333;50001;x;1\n21470;", false},
        {"21470;3333;50001;x;1\n21470;", true},
    };
    for (const Case& c : cases) {
        e = std::make_unique<Script>(host);
        run(c.script);
        setInputMode(*e, 1);
        click();
        drain();  // the first click clears the message and stops at 3333
        EXPECT_FALSE(defined("x")) << c.script;
        for (int i = 0; i < 3; ++i) {
            click();
            drain();
        }
        EXPECT_EQ(defined("x"), c.resumes) << c.script;
    }
}

TEST_F(Input, ARegionClickMovesOnFromA3333Hold) {
    run("21470;\n;3333;50001;x;1\n21470;\n[147]Rgn\n50001;r;1\n411;\n");
    setInputMode(*e, 1);
    click();
    drain();
    e->hoverRegion.hoverValid = true;
    e->hoverRegion.row.clickScript = findSection(*e, "Rgn")->textPos;
    click();
    drain();
    EXPECT_TRUE(defined("r"));
    // The region's return brings the run loop back to where 3333 stopped, and on.
    EXPECT_TRUE(defined("x"));
}

TEST_F(Input, KeysQueuedWhileTheScriptRanAreDiscarded) {
    run("21470;\n50001;a;1\n21470;\n50001;b;1\n21470;");
    setInputMode(*e, 1);
    click();
    key(plat::VK_SPACE);  // pressed "while the script runs"
    ASSERT_TRUE(e->inputStep(*e));
    EXPECT_TRUE(defined("a"));
    drain();
    EXPECT_FALSE(defined("b"));
    // The button-up was dispatched in mode 4, then mode 1 came back.
    EXPECT_EQ(e->inputMode, 1);
    EXPECT_EQ(e->prevInputMode, 4);
}

TEST_F(Input, SpaceAlsoDiscardsPointerMessagesAClickKeepsThem) {
    run("21470;\n50001;a;1\n21470;\n50001;b;1\n21470;");
    setInputMode(*e, 1);
    key(plat::VK_SPACE);
    click();
    ASSERT_TRUE(e->inputStep(*e));
    EXPECT_TRUE(defined("a"));
    EXPECT_EQ(e->prevInputMode, 4);  // nothing was dispatched in mode 4: runScript's own
    drain();
    EXPECT_FALSE(defined("b"));

    // After a click, a second queued click is dispatched in mode 4 and does not resume.
    e = std::make_unique<Script>(host);
    run("21470;\n50001;a;1\n21470;\n50001;b;1\n21470;");
    setInputMode(*e, 1);
    click();
    click();
    ASSERT_TRUE(e->inputStep(*e));
    EXPECT_TRUE(defined("a"));
    EXPECT_FALSE(host.hasPendingMessages());
    drain();
    EXPECT_FALSE(defined("b"));
}

TEST_F(Input, TheRegionStepActsOnlyOnRegions) {
    run("21470;\n50001;resumed;1\n21470;\n[147]Rgn\n50001;r;1\n21470;\n");
    setInputMode(*e, 2);
    click();
    key(plat::VK_SPACE);
    drain();
    EXPECT_FALSE(defined("resumed"));
    EXPECT_EQ(e->inputMode, 2);
    EXPECT_EQ(e->inputStep, regionStep);

    e->hoverRegion.hoverValid = true;
    e->hoverRegion.row.clickScript = findSection(*e, "Rgn")->textPos;
    click();
    key(plat::VK_SPACE);  // queued behind the click: discarded
    drain();
    EXPECT_TRUE(defined("r"));
    EXPECT_FALSE(defined("resumed"));
    // The region step asked for mode 1 before the script ran.
    EXPECT_EQ(e->inputStep, clickStep);
    EXPECT_FALSE(host.hasPendingMessages());
}

TEST_F(Input, SpaceInTheRegionStepClicksTheRegion) {
    run("21470;\n[147]Rgn\n50001;r;1\n21470;\n");
    setInputMode(*e, 2);
    e->hoverRegion.hoverValid = true;
    e->hoverRegion.row.clickScript = findSection(*e, "Rgn")->textPos;
    key(plat::VK_SPACE);
    ASSERT_TRUE(e->inputStep(*e));
    EXPECT_TRUE(defined("r"));
}

int regionActions = 0;
void countRegionAction(Script&) { ++regionActions; }

TEST_F(Input, ARegionWithoutScriptRunsOnlyItsAction) {
    run("21470;\n50001;resumed;1\n21470;");
    regionActions = 0;
    e->hoverRegion.hoverValid = true;
    e->hoverRegion.row.action = countRegionAction;
    setInputMode(*e, 1);
    click();
    drain();
    EXPECT_EQ(regionActions, 1);
    EXPECT_FALSE(defined("resumed"));
}

struct ExitCase {
    uint8_t mode;
    bool escapeKey;  // escape key, or a quit request
};

TEST_F(Input, TheExitQuestionInEveryMode) {
    const ExitCase cases[] = {{1, true}, {1, false}, {2, true}, {2, false}, {4, false}};
    for (const ExitCase& c : cases) {
        for (const int answer : {plat::IDCANCEL, plat::IDOK}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << (c.escapeKey ? " escape" : " quit")
                                            << (answer == plat::IDOK ? " ok" : " cancel"));
            e = std::make_unique<Script>(host);
            e->fullScreen = true;
            host.boxes.clear();
            host.answers = {answer};
            setInputMode(*e, c.mode);
            if (c.escapeKey)
                key(plat::VK_ESCAPE);
            else
                host.postQuitMessage();
            drain();
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, "終了します");
            EXPECT_EQ(host.boxes[0].caption, "MESSAGE");
            EXPECT_EQ(host.boxes[0].flags, plat::MB_OKCANCEL);
            const bool ok = answer == plat::IDOK;
            EXPECT_EQ(e->mainLoopActive, !ok);
            EXPECT_EQ(e->fullScreen, !ok);  // full screen is left before the end
            plat::Msg m;
            EXPECT_EQ(host.peekMessage(m, plat::kNoWindow, plat::WM_QUIT, plat::WM_QUIT, plat::PM_REMOVE), ok);
            while (host.peekMessage(m, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) {
            }
        }
    }
}

TEST_F(Input, TheBusyStepIgnoresEscape) {
    setInputMode(*e, 4);
    key(plat::VK_ESCAPE);
    click();
    drain();
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(e->mainLoopActive);
}

TEST_F(Input, StepsSayWhetherTheyTookAMessage) {
    for (uint8_t mode : {1, 2, 4}) {
        setInputMode(*e, mode);
        EXPECT_FALSE(e->inputStep(*e));
        post(plat::WM_MOUSEMOVE);
        EXPECT_TRUE(e->inputStep(*e));
    }
    setInputMode(*e, 3);
    post(plat::WM_MOUSEMOVE);
    EXPECT_FALSE(e->inputStep(*e));
}

TEST_F(Input, SetInputModeKeepsBookkeepingAndInstallsSteps) {
    struct Case {
        uint8_t mode;
        InputStep step;
    } cases[] = {{1, clickStep}, {2, regionStep}, {3, idleStep}, {4, busyStep}, {0, busyStep}, {7, busyStep}};
    uint8_t before = e->inputMode;
    for (const Case& c : cases) {
        setInputMode(*e, c.mode);
        EXPECT_EQ(e->prevInputMode, before);
        EXPECT_EQ(e->inputMode, c.mode);
        EXPECT_EQ(e->inputStep, c.step) << int(c.mode);
        before = c.mode;
    }
}

TEST_F(Input, TheRunLoopStopsAtTheEndOfTheText) {
    ScriptPos start = load("50001;a;1\n");
    setInputMode(*e, 1);
    runScript(*e);
    EXPECT_TRUE(defined("a"));
    EXPECT_EQ(*e->execState.scriptPos, 0);
    EXPECT_LE(e->execState.scriptPos, scriptTextEnd(*e, start));
    // Clicks find nothing more to run; the player can still quit.
    for (int i = 0; i < 20; ++i) click();
    drain();
    EXPECT_LE(e->execState.scriptPos, scriptTextEnd(*e, start));
    host.answers = {plat::IDOK};
    key(plat::VK_ESCAPE);
    drain();
    EXPECT_FALSE(e->mainLoopActive);
    // No read position at all: nothing runs.
    e->execState.scriptPos = nullptr;
    runScript(*e);
    EXPECT_EQ(e->execState.scriptPos, nullptr);
}

TEST_F(Input, TheRunLoopTakesMode4AndStopsTheBlink) {
    setInputMode(*e, 1);
    e->blinkTimer->setEnabled(true);
    run("21470;");
    EXPECT_EQ(e->inputMode, 4);
    EXPECT_EQ(e->prevInputMode, 1);
    EXPECT_EQ(e->inputStep, clickStep);  // the installed step stays
    EXPECT_FALSE(e->blinkTimer->enabled());
}

TEST_F(Input, ControlCommands) {
    e->textWindowCached = true;
    e->fullScreenAllowed = true;
    e->fullScreen = false;
    run("1990;2630;50001;a;1\n21470;");
    EXPECT_FALSE(e->textWindowCached);
    EXPECT_FALSE(e->fullScreenAllowed);
    EXPECT_TRUE(defined("a"));
    run("2633;550;50001;b;1\n");
    EXPECT_TRUE(e->fullScreenAllowed);
    EXPECT_EQ(e->inputMode, 0);
    EXPECT_EQ(e->prevInputMode, 4);
    EXPECT_FALSE(defined("b"));  // 550 stops
    e->fullScreen = true;
    run("2630;21470;");
    EXPECT_FALSE(e->fullScreen);
}

TEST_F(Input, TokensThatAreNoCommands) {
    trace();
    // Unknown opcodes and words are skipped, section markers passed through;
    // a token that starts with a sign is a message.
    run("12345;abc;0;[147]Sec\n1;50001;a;1\n-5\n50001;b;1\n");
    EXPECT_TRUE(defined("a"));
    EXPECT_FALSE(defined("b"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"-5"}));
}

TEST_F(Input, ATokenThatNamesAVariableBecomesItsValue) {
    setVar("stop", 21470);
    run("stop;50001;a;1\n");
    EXPECT_FALSE(defined("a"));
}

TEST_F(Input, TheEndCommandEndsTheProcessWithStatus0) {
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_EXIT(run("3230;50001;a;1\n"), testing::ExitedWithCode(0), "");
}

TEST_F(Input, TheWaitKeepsDispatchingMessagesInVirtualTime) {
    int ticks = 0;
    plat::Timer timer(host, 100, true, [&] { ++ticks; });
    e->pointerTimer->setEnabled(false);
    const uint32_t start = host.tickCount();
    post(plat::WM_KEYDOWN, plat::VK_ESCAPE);  // dispatched, not acted on
    run("9114;500\n50001;a;1\n21470;");
    EXPECT_GE(host.tickCount() - start, 500u);
    EXPECT_LT(host.tickCount() - start, 600u);
    EXPECT_EQ(e->waitMs, 500);
    EXPECT_GE(ticks, 4);
    EXPECT_LE(ticks, 5);
    EXPECT_TRUE(defined("a"));
    EXPECT_FALSE(host.hasPendingMessages());
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Input, WaitsThatEndAtOnce) {
    const uint32_t start = host.tickCount();
    setVar("w", 0);
    run("9114;-5\n9114;w\n9114;abc\n9114;0\n50001;a;1\n21470;");
    EXPECT_EQ(host.tickCount(), start);
    EXPECT_TRUE(defined("a"));
}

void endWaitSoon(Script& e) { e.waitMs = 0; }

TEST_F(Input, ClosingTheTextWindowEndsAWait) {
    // The wait checks the live duration: a handler that sets it to 0 (as
    // closing the text window does) ends the wait at its next check.
    e->pointerTimer->setEnabled(false);
    plat::Timer timer(host, 100, true, [&] { endWaitSoon(*e); });
    const uint32_t start = host.tickCount();
    run("9114;5000\n50001;a;1\n21470;");
    EXPECT_TRUE(defined("a"));
    EXPECT_LT(host.tickCount() - start, 200u);
}

}  // namespace
}  // namespace scripttest
