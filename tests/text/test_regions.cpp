// The text window's button group: showing and hiding it, pointer tracking
// with its highlights and hover scripts, and the buttons' actions.
#include "region/Actions.h"
#include "tests/text/TextFixture.h"

namespace texttest {
namespace {

// This colour differs from the kOn and kOff values and from lime, so one pixel tells whether the
// background, a normal picture or a highlight is showing.
const Colour kBackground = rgb(30, 60, 90);
const char* const kNames[] = {"textwindowFF", "textwindowmenu", "screenmode"};
// The step of 24 equals the width of a button picture, so the three buttons touch without a gap:
// columns 666-689, 690-713 and 714-737. EnteringStayingAndLeavingAButton relies on this when one
// step to the right leaves one button and enters the next.
const int kButtonX[] = {666, 690, 714};
const Colour kOn[] = {rgb(64, 64, 255), rgb(255, 64, 64), rgb(255, 255, 64)};
const Colour kOff[] = {rgb(32, 32, 128), rgb(128, 32, 32), rgb(128, 128, 32)};
constexpr int kButtonY = 555;

// A 24 x 20 button picture with a lime corner (transparent).
Picture buttonPicture(Colour c) {
    Picture p = solid(24, 20, c);
    // Pixel (0, 0) is the one place where a drawn button must let the background through; the
    // checks five pixels in land on the solid colour.
    p.setPixel(0, 0, plat::clLime);
    p.setTransparentColour(plat::clLime);
    p.transparent = true;
    return p;
}

// The fixture fills rows of the engine's region table directly instead of running script commands.
// A row is in use after addButton but not yet active; showRegionGroup does that, or a test sets
// the flag itself.
class Regions : public TextTest {
protected:
    Regions() {
        fillBackground(kBackground);
        // Rows 0-2: the text window's buttons as start-up makes them; row 3
        // another group's button over the same place as row 1.
        for (int i = 0; i < 3; ++i) addButton(i, kNames[i], "textwindow", kButtonX[i], kOn[i], kOff[i]);
        // With the timer off, tracking steps come from the tests' own calls, so the checks on what
        // one step draws or runs are not disturbed by a tick in between.
        e->pointerTimer->setEnabled(false);
    }
    // The returned reference points into the engine's table, so changes made through it are seen
    // by the engine. The active flag and the hover script are not set here.
    rgnpack& addButton(int i, const std::string& name, const std::string& group, int x, Colour on, Colour off) {
        rgnpack& row = e->rgnTable[i];
        row.name = name;
        row.group = group;
        row.drawX = x;
        row.drawY = kButtonY;
        row.onPicture = buttonPicture(on);
        row.offPicture = buttonPicture(off);
        // Right and bottom are inclusive: a 24 x 20 picture at x = 666 gets the rectangle 666..689
        // by 555..574. Using x + 24 would make neighbouring buttons share a column.
        row.hitRect = {x, kButtonY, x + 23, kButtonY + 19};
        // The copy gives the saved-background picture the button's size. Its pixels are
        // placeholders until the group is shown, and transparency is switched off so that a lime
        // pixel in the saved background would be put back like the others.
        row.underPicture = row.onPicture;
        row.underPicture.transparent = false;
        row.inUse = true;
        // Row 0 gets code 10, row 1 code 11 and any other row code 13, so the extra rows 3 and 5
        // share the action of row 2.
        row.action = actionForCode(i == 0 ? 10 : i == 1 ? 11 : 13);
        return row;
    }
    Colour at(int x, int y) { return screen().pixel(x, y); }
    // One tracking step with the pointer at (x, y), as the pointer timer makes it.
    void track(int x, int y) {
        // The host's pointer must be moved as well as passed on: a hover script may start a nested
        // tracking step that asks the host for the position, and that step has to see the same
        // place.
        pointAt(x, y);
        e->OnPointer(x, y);
    }
    rgnpack& row(int i) { return e->rgnTable[i]; }
};

TEST_F(Regions, ShowingTheGroupDrawsEachButtonOverItsSavedBackground) {
    // Row 3 is in use but belongs to the group "menu", so showing "textwindow" must neither
    // activate it nor draw at x = 300.
    rgnpack& other = addButton(3, "other", "menu", 300, rgb(1, 1, 1), rgb(2, 2, 2));
    pointAt(10, 10);
    showRegionGroup(*e, "textwindow");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kNames[i]);
        EXPECT_TRUE(row(i).active);
        EXPECT_FALSE(row(i).hovered);
        EXPECT_EQ(at(kButtonX[i] + 5, kButtonY + 5), kOff[i]);
        EXPECT_EQ(at(kButtonX[i], kButtonY), kBackground);  // the lime corner lets it show
        // addButton left the highlight colour in this picture, so finding the background here
        // proves that it was saved before the button was drawn.
        EXPECT_EQ(row(i).underPicture.pixel(5, 5), kBackground);
    }
    EXPECT_FALSE(other.active);
    EXPECT_EQ(at(305, kButtonY + 5), kBackground);
    // The name "0" stands for no hovered region; hoverValid says the same for the hoverRegion
    // record.
    EXPECT_EQ(e->hoverName, "0");
    EXPECT_FALSE(e->hoverRegion.hoverValid);
    // Showing the group makes a tracking step of its own, which is how the host's pointer position
    // reaches the engine without a call to OnPointer.
    EXPECT_EQ(e->pointerX, 10);
    EXPECT_EQ(e->pointerY, 10);
}

TEST_F(Regions, AButtonUnderThePointerLightsUpAsSoonAsTheGroupIsShown) {
    // This is the point (713, 574), the last column and row of the hit rectangle of row 1.
    pointAt(690 + 23, kButtonY + 19);  // the bottom-right corner is inside
    showRegionGroup(*e, "textwindow");
    EXPECT_TRUE(row(1).hovered);
    EXPECT_EQ(at(695, kButtonY + 5), kOn[1]);
    EXPECT_EQ(at(671, kButtonY + 5), kOff[0]);
    EXPECT_EQ(e->hoverName, "textwindowmenu");
    EXPECT_TRUE(e->hoverRegion.hoverValid);
    EXPECT_EQ(e->hoverRegion.hoverIndex, 1);
    EXPECT_EQ(e->hoverRegion.row.name, "textwindowmenu");
    EXPECT_EQ(e->hoverRegion.row.action, &backToTitle);
}

TEST_F(Regions, HidingTheGroupPutsTheBackgroundBackAndClearsTheHover) {
    fillBackground(kBackground);
    // The pointer rests on row 0, so that button is lit when the group is hidden, and the
    // background must come back from under a highlight as well as from under normal pictures.
    pointAt(670, kButtonY + 3);
    showRegionGroup(*e, "textwindow");
    ASSERT_EQ(e->hoverName, "textwindowFF");
    hideRegionGroup(*e, "textwindow");
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(row(i).active);
        EXPECT_FALSE(row(i).hovered);
        // The whole 24 x 20 area is compared, including the transparent corner, which a check of a
        // single inner pixel would miss.
        for (int y = kButtonY; y < kButtonY + 20; ++y)
            for (int x = kButtonX[i]; x < kButtonX[i] + 24; ++x) ASSERT_EQ(at(x, y), kBackground);
    }
    EXPECT_EQ(e->hoverName, "0");
}

TEST_F(Regions, DeactivateRegionByNameOrAll) {
    // The flags are set by hand and nothing is drawn, because this test is about the table and the
    // hover name alone.
    for (int i = 0; i < 3; ++i) row(i).active = row(i).hovered = true;
    // Row 3 repeats the name of row 0, which shows that deactivation by name stops at the first
    // match.
    addButton(3, "textwindowFF", "copy", 100, 0, 0).active = true;
    e->hoverName = "screenmode";

    deactivateRegion(*e, "textwindowFF");  // the first row in use of the name only
    EXPECT_FALSE(row(0).active);
    EXPECT_FALSE(row(0).hovered);
    EXPECT_TRUE(row(3).active);
    EXPECT_EQ(e->hoverName, "screenmode");

    // This time the name equals hoverName, so the hover is cleared too; the call before it left
    // "screenmode" in place because another region was being removed.
    deactivateRegion(*e, "screenmode");
    EXPECT_FALSE(row(2).active);
    EXPECT_EQ(e->hoverName, "0");

    e->hoverName = "textwindowmenu";
    // ALLRGNDATA is no row's name but the word for the whole table: it also reaches rows 1 and 3,
    // which the two calls by name left active.
    deactivateRegion(*e, "ALLRGNDATA");
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(row(i).active || row(i).hovered) << i;
    EXPECT_EQ(e->hoverName, "0");
}

TEST_F(Regions, EnteringStayingAndLeavingAButton) {
    showRegionGroup(*e, "textwindow");
    e->OnPointer(666, kButtonY);  // the top-left corner is inside
    EXPECT_TRUE(row(0).hovered);
    EXPECT_EQ(at(670, kButtonY + 5), kOn[0]);
    EXPECT_EQ(e->hoverRegion.hoverIndex, 0);

    // Staying inside draws nothing: a mark on the screen survives.
    e->backBuffer.setPixel(670, kButtonY + 5, rgb(9, 9, 9));
    // The mark is put in the back buffer and on the screen, so that copying one to the other would
    // keep it and drawing the button again would wipe it out.
    screen().setPixel(670, kButtonY + 5, rgb(9, 9, 9));
    e->OnPointer(680, kButtonY + 10);
    EXPECT_EQ(at(670, kButtonY + 5), rgb(9, 9, 9));
    EXPECT_EQ(e->hoverName, "textwindowFF");
    EXPECT_TRUE(e->hoverRegion.hoverValid);

    // The right edge's column is inside the hit rectangle.
    e->OnPointer(666 + 23, kButtonY + 10);
    EXPECT_TRUE(row(0).hovered);
    EXPECT_EQ(e->hoverName, "textwindowFF");
    EXPECT_EQ(at(670, kButtonY + 5), rgb(9, 9, 9));

    // One column to the right: the button is left (its normal picture comes
    // back) and the next one, which starts there, is entered.
    e->OnPointer(666 + 24, kButtonY + 10);
    // 666 + 24 = 690 lies one past the right edge of row 0 and is the left edge of row 1, so a
    // single step has to do both the leaving and the entering.
    EXPECT_FALSE(row(0).hovered);
    EXPECT_TRUE(row(1).hovered);
    EXPECT_EQ(e->hoverName, "textwindowmenu");
    EXPECT_EQ(at(670, kButtonY + 5), kOff[0]);
    EXPECT_EQ(at(695, kButtonY + 5), kOn[1]);

    // The bottom edge's row is inside; one row lower nothing is.
    e->OnPointer(695, kButtonY + 19);
    EXPECT_TRUE(row(1).hovered);
    e->OnPointer(695, kButtonY + 20);
    EXPECT_FALSE(row(1).hovered);
    EXPECT_EQ(at(695, kButtonY + 5), kOff[1]);
    EXPECT_EQ(e->hoverName, "0");
    EXPECT_FALSE(e->hoverRegion.hoverValid);
    // Leaving resets the copied row as well as the flag, so no old action stays behind in
    // hoverRegion.
    EXPECT_EQ(e->hoverRegion.row.name, "0");
    EXPECT_EQ(e->hoverRegion.row.action, nullptr);
}

TEST_F(Regions, OverlappingRegionsAllLightUpAndTheHighestRowIsHovered) {
    // Row 5 covers columns 680-703. At x = 685 it overlaps row 0 (666-689) but not row 1, which
    // starts at 690. Row 4 stays unused, so the scan must get past a gap in the table.
    rgnpack& over = addButton(5, "over", "textwindow", 680, rgb(7, 7, 7), rgb(8, 8, 8));
    showRegionGroup(*e, "textwindow");
    e->OnPointer(685, kButtonY + 5);  // inside rows 0 and 5
    EXPECT_TRUE(row(0).hovered);
    EXPECT_TRUE(over.hovered);
    // Both rows light up, but there is one hover record, and the row with the higher index ends up
    // in it.
    EXPECT_EQ(e->hoverName, "over");
    EXPECT_EQ(e->hoverRegion.hoverIndex, 5);
    EXPECT_EQ(e->hoverRegion.row.action, row(5).action);
}

TEST_F(Regions, DeactivationRestoresEveryHighlight) {
    showRegionGroup(*e, "textwindow");
    e->OnPointer(700, kButtonY + 5);
    ASSERT_EQ(at(700, kButtonY + 5), kOn[1]);
    // No hit rectangle contains (-1, -1), so this step takes the leaving path for whatever was
    // lit.
    e->OnPointer(-1, -1);
    EXPECT_FALSE(row(1).hovered);
    EXPECT_EQ(at(700, kButtonY + 5), kOff[1]);
    EXPECT_EQ(e->hoverName, "0");
}

TEST_F(Regions, InactiveRowsTakeNoPart) {
    // The group has not been shown: the rows are in use and the point is inside row 1, yet without
    // the active flag nothing may be lit, recorded or drawn.
    e->OnPointer(700, kButtonY + 5);
    EXPECT_FALSE(row(1).hovered);
    EXPECT_FALSE(e->hoverRegion.hoverValid);
    EXPECT_EQ(e->backBuffer.pixel(700, kButtonY + 5), kBackground);
}

TEST_F(Regions, AHoverScriptRunsOncePerEntry) {
    const ScriptPos text = load("ホバー;411");
    // The script's start position is stored in the row itself; entering the region runs it from
    // there, and its 411 hands control back to the tracking step.
    row(1).hoverScript = text;
    showRegionGroup(*e, "textwindow");
    // The message the script shows runs a nested tracking step (showing the
    // window's buttons), which finds the pointer still inside.
    track(700, kButtonY + 5);
    track(701, kButtonY + 6);
    track(702, kButtonY + 7);
    EXPECT_EQ(messages().size(), 1u);
    // Moving off the button arms the script again, so the next entry gives the second message,
    // while the three steps inside gave one in total.
    track(10, 10);
    track(700, kButtonY + 5);
    EXPECT_EQ(messages(), (std::vector<std::string>{"ホバー", "ホバー"}));
    EXPECT_EQ(at(700, kButtonY + 5), kOn[1]);
}

TEST_F(Regions, TheHideButtonClosesTheWindowAndStepsBackToTheMessage) {
    const ScriptPos text = load("一つ目;二つ目");
    runScript(*e);
    ASSERT_TRUE(e->textWindowShown);
    // After a message has been shown, prevScriptPos holds the place where that message starts.
    // Hiding the window must set scriptPos back to it, or the message would be skipped on
    // resuming.
    const ScriptPos messageStart = e->execState.prevScriptPos;
    hideTextWindowAction(*e);
    EXPECT_FALSE(e->textWindowShown);
    EXPECT_FALSE(row(0).active);
    EXPECT_EQ(e->execState.scriptPos, messageStart);
    EXPECT_EQ(at(100, 500), kBackground);
    // Resuming shows the same message again.
    runScript(*e);
    EXPECT_EQ(messages(), (std::vector<std::string>{"一つ目", "一つ目"}));
    (void)text;
}

TEST_F(Regions, BackToTitleAsksAndOnNoChangesNothing) {
    load("本文;[147]BREAKID\nタイトル");
    runScript(*e);
    // The position is kept to show that answering No leaves the script where it was waiting.
    const ScriptPos pos = e->execState.scriptPos;
    host.answers = {plat::IDNO};
    backToTitle(*e);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "タイトル画面に戻ります?");
    EXPECT_EQ(host.boxes[0].caption, "Message");
    EXPECT_EQ(host.boxes[0].flags, plat::MB_ICONQUESTION | plat::MB_YESNO);
    // The fixture's constructor switched the timer off, so finding it enabled means that pointer
    // tracking is running again once the question has been answered.
    EXPECT_TRUE(e->pointerTimer->enabled());
    EXPECT_TRUE(e->textWindowShown);
    EXPECT_EQ(e->execState.scriptPos, pos);
    EXPECT_EQ(messages().size(), 1u);
}

TEST_F(Regions, BackToTitleOnYesRunsFromTheLastBreakSection) {
    // Two sections have the name BREAKID. The expected messages skip the older title text, so the
    // search for the title must take the last one.
    load("本文;[147]BREAKID\n古いタイトル;[147]BREAKID\nタイトル");
    runScript(*e);
    // A pending return is faked here. Going back to the title has to drop it, or a later return
    // would jump into the script that was left; the cleared state is the name "0" with a null
    // position.
    e->execState.retHead[0] = "MAINSCR";
    e->execState.retPos[0] = e->execState.scriptPos;
    e->hoverRegion.hoverValid = true;
    host.answers = {plat::IDYES};
    backToTitle(*e);
    EXPECT_EQ(messages(), (std::vector<std::string>{"本文", "タイトル"}));
    EXPECT_EQ(e->execState.retHead[0], "0");
    EXPECT_EQ(e->execState.retPos[0], nullptr);
    EXPECT_EQ(e->execState.curHead, "MAINSCR");
}

}  // namespace
}  // namespace texttest
