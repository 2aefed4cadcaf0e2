// The display: the check at start-up (back buffer, centring, metrics, colour
// depth), entering and leaving full screen against a fake display that
// records its changes, the popup menu's full-screen item, the commands that
// forbid and allow full screen, and the fade patterns cut at start-up.
#include "tests/engine/EngineFixture.h"
#include "tools/formats/BmpFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using enginetest::EngineTest;
using plat::DevMode;

// Asks for a high colour environment or better and recommends full colour. That agrees with the
// limit tested below, where 16 bits pass and 15 are refused.
const char* const kDepthMessage = "ハイカラー以上の環境で起動してください（フルカラー推奨）";

// Adds nothing to the shared fixture, so no display check has run when a test body starts; each
// test calls checkOn with the desktop it needs.
class Display : public EngineTest {};

TEST_F(Display, TheCheckCentresTheWindowForEveryDesktopSize) {
    struct Case {
        int w, h, left, top;
    };
    // Left and top are half the difference between desktop and client size: (1024 - 800) / 2 = 112
    // and (768 - 600) / 2 = 84. In the last row 481 / 2 gives 240 and 425 / 2 gives 212. For 799 x
    // 599 the difference is -1, and integer division makes that 0, where rounding down would give
    // -1.
    const Case cases[] = {
        {1024, 768, 112, 84},
        {800, 600, 0, 0},
        {640, 480, -80, -60},   // smaller than the game: the window overhangs the top-left edge
        {799, 599, 0, 0},       // fractions drop toward zero
        {1281, 1025, 240, 212},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The same window goes through every case, so each later check must also move it away from
        // where the previous desktop had put it.
        ASSERT_TRUE(checkOn(c.w, c.h, 32));
        EXPECT_EQ(window().left(), c.left);
        EXPECT_EQ(window().top(), c.top);
        EXPECT_EQ(window().clientWidth(), 800);
        EXPECT_EQ(window().clientHeight(), 600);
        EXPECT_EQ(e->screenWidth, c.w);
        EXPECT_EQ(e->screenHeight, c.h);
        EXPECT_EQ(e->displayMode.width, c.w);
        EXPECT_EQ(e->displayMode.height, c.h);
    }
}

TEST_F(Display, TheCheckPreparesTheEngineForDrawing) {
    ASSERT_TRUE(checkOn(1024, 768, 32));
    EXPECT_EQ(e->mainForm, &window());
    EXPECT_EQ(e->backBuffer.width(), 800);
    EXPECT_EQ(e->backBuffer.height(), 600);
    EXPECT_EQ(e->frameWidth, host.systemMetric(plat::SM_CXDLGFRAME));
    EXPECT_EQ(e->menuHeight, host.systemMetric(plat::SM_CYMENU));
    EXPECT_EQ(e->colourDepth, 32);
    EXPECT_TRUE(e->fullScreenAllowed);
    EXPECT_FALSE(e->fullScreen);
    EXPECT_TRUE(host.boxes.empty());
    // The random generator is seeded from the calendar time: the seed, one
    // draw thrown away, then x * 22695477 + 1 and bits 16..30 per draw.
    uint32_t x = static_cast<uint32_t>(host.calendarSeconds());
    // This step stands for the draw thrown away, so the first number compared below is the second
    // one after the seed. The arithmetic is unsigned because the product has to wrap at 32 bits.
    x = x * 22695477u + 1u;
    for (int i = 0; i < 5; ++i) {
        x = x * 22695477u + 1u;
        // The mask drops bit 31 after the shift, which keeps every draw within 0 to 32767.
        EXPECT_EQ(nextRandom(*e), static_cast<int32_t>((x >> 16) & 0x7FFF));
    }
}

TEST_F(Display, PresentCopiesTheBackBufferOneToOne) {
    ASSERT_TRUE(checkOn(1024, 768, 32));
    e->backBuffer.brushColour = plat::rgb(10, 20, 30);
    e->backBuffer.fillRect({0, 0, 800, 600});
    e->backBuffer.brushColour = plat::rgb(0, 255, 0);  // the interface pictures' transparent colour
    // Right and bottom edges are exclusive, so this rectangle is the single pixel at 799, 599.
    // Marking the two opposite corners shows up a copy that is shifted, scaled or one pixel short.
    e->backBuffer.fillRect({799, 599, 800, 600});
    e->backBuffer.brushColour = plat::rgb(200, 100, 50);
    e->backBuffer.fillRect({0, 0, 1, 1});
    window().canvas().copyMode = plat::CopyMode::SrcAnd;  // whatever mode the window's canvas was left in
    present(*e);
    const plat::Picture& screen = window().canvas();
    ASSERT_EQ(screen.width(), 800);
    ASSERT_EQ(screen.height(), 600);
    EXPECT_EQ(screen.pixel(0, 0), plat::rgb(200, 100, 50));
    EXPECT_EQ(screen.pixel(1, 0), plat::rgb(10, 20, 30));
    EXPECT_EQ(screen.pixel(400, 300), plat::rgb(10, 20, 30));
    // A copy that skipped the transparent colour would leave the window's old pixel here.
    EXPECT_EQ(screen.pixel(799, 599), plat::rgb(0, 255, 0));
    // The copy has to come out plain although the canvas was set to combine pixels, and the canvas
    // must still have its own mode afterwards.
    EXPECT_EQ(screen.copyMode, plat::CopyMode::SrcAnd);
}

TEST_F(Display, FewerThanSixteenBitsPerPixelIsRefusedWithAMessage) {
    struct Case {
        int bits;
        bool passes;
    };
    for (const Case c : {Case{32, true}, Case{24, true}, Case{16, true}, Case{15, false}, Case{8, false}, Case{4, false}}) {
        SCOPED_TRACE(c.bits);
        // Boxes pile up in the host from one check to the next. Without clearing them, the second
        // refused depth would find two and fail the count below.
        host.boxes.clear();
        EXPECT_EQ(checkOn(1024, 768, c.bits), c.passes);
        // The depth is recorded on a refusal too, not just when the check passes.
        EXPECT_EQ(e->colourDepth, c.bits);
        if (c.passes) {
            EXPECT_TRUE(host.boxes.empty());
            continue;
        }
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, kDepthMessage);
        EXPECT_EQ(host.boxes[0].caption, "MESSAGE");
        EXPECT_EQ(host.boxes[0].flags, plat::MB_OK);
        // The window is sized and centred all the same.
        EXPECT_EQ(window().left(), 112);
    }
}

// Full screen from a 1024 x 768, 32-bit, 75 Hz desktop.
class FullScreen : public EngineTest {
protected:
    void SetUp() override {
        // Construction leaves full screen forbidden and the check allows it, so without this call
        // enterFullScreen would return without trying anything. A fatal failure here also keeps
        // the test body from running.
        ASSERT_TRUE(checkOn(1024, 768, 32));
        // The modes by index: 800 x 600 at other depths and sizes mixed in.
        display().modes = {
            {800, 600, 32, 60}, {1024, 768, 32, 75}, {800, 600, 16, 70},
            {800, 600, 32, 72}, {640, 480, 32, 85},  {800, 600, 32, 85},
        };
    }
    // Makes the fake display judge a change by its frequency alone; an empty list refuses
    // everything. The list is captured by value because the function is called long after this
    // method has returned.
    void acceptOnly(std::vector<int> frequencies) {
        display().accepts = [frequencies](const DevMode& m) {
            return std::find(frequencies.begin(), frequencies.end(), m.frequency) != frequencies.end();
        };
    }
    // The position 112, 84 holds only for the 1024 x 768 desktop of SetUp. The failure flag is
    // left out on purpose of use: this state follows a failed try as well as a normal exit, so
    // tests check the flag themselves.
    void expectWindowed() {
        EXPECT_FALSE(e->fullScreen);
        EXPECT_EQ(window().borderStyle(), plat::BorderStyle::Dialog);
        EXPECT_EQ(window().formStyle(), plat::FormStyle::Normal);
        EXPECT_EQ(window().left(), 112);
        EXPECT_EQ(window().top(), 84);
        EXPECT_EQ(window().clientWidth(), 800);
        EXPECT_EQ(window().clientHeight(), 600);
    }
    // Includes the failure flag, so a success that follows a failed try must have cleared it.
    void expectFullScreen() {
        EXPECT_TRUE(e->fullScreen);
        EXPECT_FALSE(e->fullScreenFailed);
        EXPECT_EQ(window().borderStyle(), plat::BorderStyle::None);
        EXPECT_EQ(window().formStyle(), plat::FormStyle::StayOnTop);
        EXPECT_EQ(window().left(), 0);
        EXPECT_EQ(window().top(), 0);
    }
};

TEST_F(FullScreen, TheCurrentModeAt800x600IsAskedForFirst) {
    // The request is the current mode with only the size replaced: 1024 x 768, 32 bits, 75 Hz
    // becomes 800 x 600, 32 bits, 75 Hz.
    enterFullScreen(*e, 800, 600);
    ASSERT_EQ(display().changes.size(), 1u);
    const enginetest::Change& c = display().changes[0];
    EXPECT_EQ(c.mode.width, 800);
    EXPECT_EQ(c.mode.height, 600);
    EXPECT_EQ(c.mode.bitsPerPixel, 32);
    EXPECT_EQ(c.mode.frequency, 75);
    EXPECT_EQ(c.flags, plat::CDS_FULLSCREEN);
    EXPECT_EQ(display().enumerations, 0);  // no retry needed
    expectFullScreen();
    // The saved values describe the desktop before the switch; leaving full screen depends on
    // them.
    EXPECT_EQ(e->savedDisplayMode.width, 1024);
    EXPECT_EQ(e->savedDisplayMode.height, 768);
    EXPECT_EQ(e->savedDisplayMode.frequency, 75);
    EXPECT_EQ(e->savedBorderStyle, plat::BorderStyle::Dialog);
    EXPECT_EQ(e->savedFormStyle, plat::FormStyle::Normal);
}

TEST_F(FullScreen, OnNtAFailedChangeRetriesTheMatchingModesFrequenciesLastFirst) {
    acceptOnly({72});
    enterFullScreen(*e, 800, 600);
    // 75 (current) fails; the 800 x 600 x 32 modes are 60, 72, 85: 85 fails, 72 succeeds.
    EXPECT_EQ(display().frequencies(), (std::vector<int>{75, 85, 72}));
    // Between the tries only the frequency may change.
    for (const enginetest::Change& c : display().changes) {
        EXPECT_EQ(c.flags, plat::CDS_FULLSCREEN);
        EXPECT_EQ(c.mode.width, 800);
        EXPECT_EQ(c.mode.bitsPerPixel, 32);
    }
    expectFullScreen();
}

TEST_F(FullScreen, WhenEveryChangeFailsTheWindowStaysAsItWas) {
    acceptOnly({});
    enterFullScreen(*e, 800, 600);
    EXPECT_EQ(display().frequencies(), (std::vector<int>{75, 85, 72, 60}));
    EXPECT_TRUE(e->fullScreenFailed);
    expectWindowed();

    // No matching mode at all: only the first try.
    display().changes.clear();
    // Each of these modes misses in one respect, the first in size and the second in depth, so the
    // list of retries comes out empty.
    display().modes = {{1024, 768, 32, 75}, {800, 600, 16, 60}};
    enterFullScreen(*e, 800, 600);
    EXPECT_EQ(display().frequencies(), (std::vector<int>{75}));
    EXPECT_TRUE(e->fullScreenFailed);
    expectWindowed();
}

TEST_F(FullScreen, AtMostFiftyFrequenciesAreCollected) {
    display().modes.clear();
    for (int f = 1; f <= 60; ++f) display().modes.push_back({800, 600, 32, f});
    acceptOnly({});
    enterFullScreen(*e, 800, 600);
    // Of the 60 matching modes the first 50 are kept and tried backwards, from 50 down to 1.
    // Frequencies 51 to 60 are never asked for, which makes 51 tries with the current 75.
    std::vector<int> expected{75};
    for (int f = 50; f >= 1; --f) expected.push_back(f);
    EXPECT_EQ(display().frequencies(), expected);
    EXPECT_TRUE(e->fullScreenFailed);
    // Sixty calls find a mode and one more finds the end of the list.
    EXPECT_EQ(display().enumerations, 61);  // the enumeration still runs to its end
}

TEST_F(FullScreen, OtherPlatformsTryOnceOrNotAtAll) {
    // The 95 family: one try, no retries.
    display().platform = plat::VER_PLATFORM_WIN32_WINDOWS;
    acceptOnly({});
    enterFullScreen(*e, 800, 600);
    EXPECT_EQ(display().frequencies(), (std::vector<int>{75}));
    EXPECT_EQ(display().enumerations, 0);
    EXPECT_TRUE(e->fullScreenFailed);
    expectWindowed();
    // The platform is unchanged, so this shows that the single try is enough when the display
    // accepts it.
    acceptOnly({75});
    enterFullScreen(*e, 800, 600);
    expectFullScreen();

    // Any other platform: the display is not touched.
    leaveFullScreen(*e);
    display().changes.clear();
    display().platform = plat::VER_PLATFORM_WIN32s;
    enterFullScreen(*e, 800, 600);
    EXPECT_TRUE(display().changes.empty());
    EXPECT_TRUE(e->fullScreenFailed);
    expectWindowed();
}

TEST_F(FullScreen, NothingHappensWhenNotAllowedOrAlreadyActive) {
    e->fullScreenAllowed = false;
    enterFullScreen(*e, 800, 600);
    EXPECT_TRUE(display().changes.empty());
    // Being forbidden does not count as a failed try.
    EXPECT_FALSE(e->fullScreenFailed);
    expectWindowed();

    e->fullScreenAllowed = true;
    enterFullScreen(*e, 800, 600);
    ASSERT_TRUE(e->fullScreen);
    display().changes.clear();
    enterFullScreen(*e, 800, 600);
    EXPECT_TRUE(display().changes.empty());
    // The mode saved on the way in is still the desktop's.
    EXPECT_EQ(e->savedDisplayMode.width, 1024);
}

TEST_F(FullScreen, LeavingRestoresTheModeTheStylesAndTheCentredWindow) {
    toggleFullScreen(*e);
    ASSERT_TRUE(e->fullScreen);
    display().changes.clear();
    toggleFullScreen(*e);
    ASSERT_EQ(display().changes.size(), 1u);
    // Entering uses CDS_FULLSCREEN; the way back is told apart by this flag, which later tests
    // also look for.
    EXPECT_EQ(display().changes[0].flags, plat::CDS_UPDATEREGISTRY);
    EXPECT_EQ(display().changes[0].mode.width, 1024);
    EXPECT_EQ(display().changes[0].mode.height, 768);
    EXPECT_EQ(display().changes[0].mode.frequency, 75);
    EXPECT_FALSE(e->fullScreenFailed);
    expectWindowed();
    EXPECT_EQ(host.systemMetric(plat::SM_CXSCREEN), 1024);
}

TEST_F(FullScreen, LeavingAfterAFailedTryClearsTheFailure) {
    // A try from the text window's button fails; the next success and the
    // way back out leave no failure behind.
    acceptOnly({});
    toggleFullScreen(*e);
    ASSERT_TRUE(e->fullScreenFailed);
    display().accepts = [](const DevMode&) { return true; };
    // The failed try left the engine windowed, so this toggle is another entry and not an exit.
    toggleFullScreen(*e);
    ASSERT_TRUE(e->fullScreen);
    toggleFullScreen(*e);
    EXPECT_FALSE(e->fullScreenFailed);
    expectWindowed();
}

TEST_F(FullScreen, TheMenuItemChecksOnlyASuccessfulSwitchAndASecondClickLeaves) {
    acceptOnly({});
    openMenu();
    // The click runs a switch that the display refuses, so the item must end up following the
    // result and not the click.
    FULLSCREEN1Click(*form);
    EXPECT_FALSE(fullScreenItem().checked);
    expectWindowed();

    display().accepts = [](const DevMode&) { return true; };
    openMenu();
    FULLSCREEN1Click(*form);
    EXPECT_TRUE(fullScreenItem().checked);
    expectFullScreen();

    openMenu();
    // Opening the menu again must keep the check, since the next click is meant to leave.
    EXPECT_TRUE(fullScreenItem().checked);
    FULLSCREEN1Click(*form);
    EXPECT_FALSE(fullScreenItem().checked);
    expectWindowed();
    EXPECT_EQ(display().changes.back().flags, plat::CDS_UPDATEREGISTRY);
}

TEST_F(FullScreen, TheMenuShowsTheCheckOfTheModeInForceWhenItOpens) {
    // The text window's button switched modes without the menu.
    toggleFullScreen(*e);
    // The item is brought up to date when the menu opens, so the menu has to be opened after each
    // toggle before its check means anything.
    openMenu();
    EXPECT_TRUE(fullScreenItem().enabled);
    EXPECT_TRUE(fullScreenItem().checked);
    toggleFullScreen(*e);
    openMenu();
    EXPECT_FALSE(fullScreenItem().checked);
}

TEST_F(FullScreen, ForbiddingLeavesFullScreenAndDisablesTheMenuItem) {
    toggleFullScreen(*e);
    openMenu();
    ASSERT_TRUE(fullScreenItem().checked);

    // Command 2630 forbids full screen and, as it is active here, also leaves it.
    ASSERT_TRUE(dispatchCommand(*e, 2630));
    EXPECT_FALSE(e->fullScreenAllowed);
    expectWindowed();
    openMenu();
    EXPECT_FALSE(fullScreenItem().enabled);
    EXPECT_FALSE(fullScreenItem().checked);
    // The text window's button does nothing now.
    display().changes.clear();
    toggleFullScreen(*e);
    EXPECT_TRUE(display().changes.empty());
    expectWindowed();

    // Command 2633 only lifts the ban. The item is enabled but unchecked, and full screen returns
    // with the next toggle.
    ASSERT_TRUE(dispatchCommand(*e, 2633));
    openMenu();
    EXPECT_TRUE(fullScreenItem().enabled);
    EXPECT_FALSE(fullScreenItem().checked);
    toggleFullScreen(*e);
    expectFullScreen();
}

TEST_F(FullScreen, AConfirmedExitLeavesFullScreen) {
    toggleFullScreen(*e);
    ASSERT_TRUE(e->fullScreen);
    confirmExit(*e);  // the host answers OK
    EXPECT_FALSE(e->mainLoopActive);
    expectWindowed();
    // Restoring the desktop is the last change made to the display on the way out.
    EXPECT_EQ(display().changes.back().flags, plat::CDS_UPDATEREGISTRY);
}

TEST(FadePatterns, TheSixtyFourByEightPictureIsCutIntoEightCells) {
    enginetest::TestHost host;
    Script e(host);
    const std::vector<uint8_t> bytes = gamefile::makeFadePatterns();
    // Stops the test before the copy below could run past the end of the buffer. A shorter picture
    // leaves zeros behind it.
    ASSERT_LE(bytes.size(), 128u);
    uint8_t buffer[128] = {};
    std::copy(bytes.begin(), bytes.end(), buffer);
    cutFadePatterns(e, buffer);
    for (int i = 0; i < 8; ++i) {
        const plat::Picture& p = e.fadePatterns[i];
        ASSERT_EQ(p.width(), 8);
        ASSERT_EQ(p.height(), 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Integer division sorts the thresholds into groups of eight: cell i is white
                // where the value lies from 8i to 8i + 7. A value of 19 gives 19 / 8 = 2, so that
                // position is white in cell 2 and black in the other seven.
                const bool white = gamefile::bayer8(x, y) / 8 == i;
                EXPECT_EQ(p.pixel(x, y), white ? plat::clWhite : plat::clBlack) << "cell " << i << " at " << x << "," << y;
            }
    }
}

TEST(FadePatterns, ABufferWithoutAPictureLeavesEightBlackCells) {
    enginetest::TestHost host;
    Script e(host);
    uint8_t buffer[128] = {};  // as left by a missing "feadpat.dat"
    cutFadePatterns(e, buffer);
    // The cells must still get their full 8 x 8 size; only their content falls back to black.
    for (const plat::Picture& p : e.fadePatterns) {
        ASSERT_EQ(p.width(), 8);
        ASSERT_EQ(p.height(), 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) EXPECT_EQ(p.pixel(x, y), plat::clBlack);
    }
}

}  // namespace
