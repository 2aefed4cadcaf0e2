// Jumps, calls and returns: the five-entry return stack, the section name
// read again after a return, and region scripts on the same stack.
#include "ScriptFixture.h"

namespace scripttest {
namespace {

using Calls = ScriptTest;

TEST_F(Calls, JumpsToTheFirstSectionOfThatName) {
    run("7115;target\n50001;skipped;1\n[147]target\n50001;hit;1\n21470;");
    EXPECT_TRUE(defined("hit"));
    EXPECT_FALSE(defined("skipped"));
    EXPECT_EQ(e->execState.curHead, "MAINSCR");
}

TEST_F(Calls, JumpsSetTheHeadOfTheSection) {
    load("[147]there\n50001;hit;1\n21470;", "OTHER");
    run("7115;there\n50001;skipped;1\n21470;");
    EXPECT_TRUE(defined("hit"));
    EXPECT_EQ(e->execState.curHead, "OTHER");
}

TEST_F(Calls, AJumpToNoSectionGoesOnAfterTheName) {
    run("7115;nowhere\n50001;after;1\n21470;");
    EXPECT_TRUE(defined("after"));
}

TEST_F(Calls, JumpNamesAreSubstitutedUpToTwice) {
    // "target" names a section and a variable: the variable's value is looked up.
    setVar("target", 0, "other");
    run("7115;target\n21470;[147]target\n50001;atTarget;1\n21470;[147]other\n50001;atOther;1\n21470;");
    EXPECT_TRUE(defined("atOther"));
    EXPECT_FALSE(defined("atTarget"));
    // w -> "v", which is no section; substituted once more -> "target".
    e = std::make_unique<Script>(host);
    setVar("v", 0, "target");
    setVar("w", 0, "v");
    run("7115;w\n21470;[147]target\n50001;atTarget;1\n21470;");
    EXPECT_TRUE(defined("atTarget"));
}

TEST_F(Calls, NestedCallsReturnInOrderAndReReadTheSectionName) {
    setVar("seq", 0);
    run("414;B\n51100;seq=seq*10+3\n21470;\n"
        "[147]B\n414;C\n51100;seq=seq*10+2\n411;\n"
        "[147]C\n51100;seq=seq*10+1\n412;\n");
    EXPECT_EQ(number("seq"), 123);
    EXPECT_EQ(e->execState.retPos[0], nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(Calls, ASectionNameThatIsTextIsShownAfterTheReturn) {
    trace();
    run("414;場面\n50001;after;1\n21470;\n[147]場面\n411;\n");
    EXPECT_EQ(messages(), (std::vector<std::string>{"場面"}));
    EXPECT_FALSE(defined("after"));  // the message stopped the run loop
}

TEST_F(Calls, SixNestedCallsLoseTheOldestPlace) {
    std::string text = "414;S1\n50001;main;1\n21470;\n";
    for (int i = 1; i <= 5; ++i)
        text += "[147]S" + std::to_string(i) + "\n414;S" + std::to_string(i + 1) + "\n411;21470;\n";
    text += "[147]S6\n411;21470;\n";
    run(text);
    // Five returns find their places; the sixth finds the stack empty.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "SCRIPTERR");
    EXPECT_EQ(host.boxes[0].caption, "MESSAGE");
    EXPECT_TRUE(host.boxes[0].flags & plat::MB_SYSTEMMODAL);
    EXPECT_FALSE(defined("main"));
    EXPECT_TRUE(e->pointerTimer->enabled());
}

TEST_F(Calls, AReturnWithAnEmptyStackShowsTheBoxAndGoesOn) {
    e->pointerTimer->setEnabled(false);
    run("411;50001;after;1\n21470;");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "SCRIPTERR");
    EXPECT_TRUE(defined("after"));
    // The pointer timer runs again after the box, whatever it was before.
    EXPECT_TRUE(e->pointerTimer->enabled());
}

TEST_F(Calls, ACallToNoSectionLeavesItsPlaceBehind) {
    setVar("n", 0);
    run("414;nowhere\n51100;n+1\n411;\n21470;");
    // The return goes back to the name "nowhere", so the calculation runs twice;
    // the second return finds the stack empty.
    EXPECT_EQ(number("n"), 2);
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(Calls, PushDropsTheBottomAndPopFreesIt) {
    ScriptPos start = load("x");
    for (int i = 0; i < 6; ++i) {
        e->execState.curHead = "H" + std::to_string(i);
        e->execState.scriptPos = start + i;
        pushReturn(*e);
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e->execState.retHead[i], "H" + std::to_string(5 - i));
        EXPECT_EQ(e->execState.retPos[i], start + 5 - i);
    }
    popReturn(*e);
    EXPECT_EQ(e->execState.curHead, "H5");
    EXPECT_EQ(e->execState.scriptPos, start + 5);
    EXPECT_EQ(e->execState.prevScriptPos, nullptr);
    EXPECT_EQ(e->execState.retHead[4], "0");
    EXPECT_EQ(e->execState.retPos[4], nullptr);
    EXPECT_EQ(e->execState.retPos[3], start + 1);
}

TEST_F(Calls, StoreTakesTheFirstFreeEntryOrNone) {
    ScriptPos start = load("x");
    e->execState.retPos[0] = start;
    e->execState.retHead[0] = "CALL";
    e->execState.curHead = "HERE";
    e->execState.scriptPos = start + 1;
    storeReturn(*e);
    EXPECT_EQ(e->execState.retHead[1], "HERE");
    EXPECT_EQ(e->execState.retPos[1], start + 1);
    for (int i = 0; i < 5; ++i) e->execState.retPos[i] = start;
    e->execState.scriptPos = start + 2;
    storeReturn(*e);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(e->execState.retPos[i], start);
    clearReturnStack(*e);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e->execState.retHead[i], "0");
        EXPECT_EQ(e->execState.retPos[i], nullptr);
    }
}

int actionRuns = 0;
std::string headDuringAction;
void countAction(Script& e) {
    ++actionRuns;
    headDuringAction = e.execState.curHead;
}

TEST_F(Calls, ARegionClickStacksBelowAPendingCall) {
    run("414;Sub\n50001;back;1\n21470;\n"
        "[147]Sub\n21470;\n50001;subGoesOn;1\n21470;\n"
        "[147]Rgn\n50001;rgn;1\n411;\n");
    ASSERT_NE(e->execState.retPos[0], nullptr);  // the call is pending, Sub waits
    const ScriptPos subWaits = e->execState.scriptPos;

    actionRuns = 0;
    e->hoverRegion.hoverValid = true;
    e->hoverRegion.row.clickScript = findSection(*e, "Rgn")->textPos;
    e->hoverRegion.row.action = countAction;
    setInputMode(*e, 1);
    click();
    drain();

    EXPECT_TRUE(defined("rgn"));
    // The region's return went back to the call's place, not to Sub.
    EXPECT_TRUE(defined("back"));
    EXPECT_FALSE(defined("subGoesOn"));
    // Sub's place, stored by the click, is still on the stack.
    EXPECT_EQ(e->execState.retPos[0], subWaits);
    EXPECT_EQ(e->execState.retHead[0], "MAINSCR");
    EXPECT_EQ(actionRuns, 1);
    EXPECT_EQ(headDuringAction, "MAINSCR");
}

TEST_F(Calls, RegionScriptsRunUnderTheirOwnHeadName) {
    run("21470;\n50001;resumed;1\n21470;\n[147]Rgn\n21470;\n");
    e->hoverRegion.hoverValid = true;
    e->hoverRegion.row.clickScript = findSection(*e, "Rgn")->textPos;
    setInputMode(*e, 1);
    click();
    drain();
    EXPECT_EQ(e->execState.curHead, "RGNSCRIPT");
    EXPECT_FALSE(defined("resumed"));  // over a region the click does not resume the script
    EXPECT_NE(e->execState.retPos[0], nullptr);
}

}  // namespace
}  // namespace scripttest
