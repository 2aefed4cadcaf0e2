// The engine object: the module counter that builds and destroys the one
// engine, the values construction gives, the pointer step in both window
// modes, and what activation and deactivation do to the pointer.
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using enginetest::EngineTest;
using enginetest::TestHost;

TEST(EngineModule, OnlyTheFirstInitialisationBuildsAndTheLastFinalisationDestroys) {
    TestHost host;
    ASSERT_EQ(engineInstance(), nullptr);
    Script* first = initEngineModule(host);
    ASSERT_NE(first, nullptr);
    first->waitMs = 1234;  // a second engine would start again from 1000
    Script* second = initEngineModule(host);
    EXPECT_EQ(second, first);
    EXPECT_EQ(engineInstance()->waitMs, 1234);

    finalizeEngineModule();
    EXPECT_EQ(engineInstance(), first) << "an inner finalisation destroyed the engine";
    finalizeEngineModule();
    EXPECT_EQ(engineInstance(), nullptr);
    // One finalisation too many does nothing, and the next initialisation builds afresh.
    finalizeEngineModule();
    Script* again = initEngineModule(host);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->waitMs, 1000);
    finalizeEngineModule();
    EXPECT_EQ(engineInstance(), nullptr);
}

TEST(EngineConstruction, StartsWithTheDefaultsTheOtherPartsRelyOn) {
    TestHost host;
    Script e(host);
    // Nothing can draw before the display check: no window, an empty back buffer.
    EXPECT_EQ(e.mainForm, nullptr);
    EXPECT_EQ(e.backBuffer.width(), 0);
    EXPECT_EQ(e.backBuffer.height(), 0);
    EXPECT_FALSE(e.fullScreen);
    EXPECT_FALSE(e.fullScreenFailed);
    EXPECT_FALSE(e.fullScreenAllowed);

    EXPECT_EQ(plat::cp932ToUtf8(e.playerName), "雪斗");
    EXPECT_EQ(plat::cp932ToUtf8(e.playerNick), "ユキ");
    EXPECT_EQ(plat::cp932ToUtf8(e.playerReading), "ゆきと");
    EXPECT_EQ(e.hoverName, "0");
    EXPECT_FALSE(e.hoverRegion.hoverValid);
    EXPECT_EQ(e.execState.curHead, "0");
    EXPECT_EQ(e.execState.scriptPos, nullptr);
    for (const ScHead& head : e.headTable) {
        EXPECT_EQ(head.name, "0");
        EXPECT_FALSE(head.inUse);
    }

    EXPECT_EQ(e.waitMs, 1000);
    EXPECT_EQ(e.timeScale, 1);
    EXPECT_EQ(e.lineWidthLimit, 632);
    EXPECT_EQ(e.textHeightLimit, 72);
    EXPECT_TRUE(e.mainLoopActive);
    EXPECT_FALSE(e.textWindowShown);
    EXPECT_EQ(e.inputMode, 0);

    EXPECT_EQ(plat::cp932ToUtf8(e.textWindowCanvas.font.name), "ＭＳ Ｐゴシック");
    EXPECT_EQ(e.textWindowCanvas.font.height, 22);
    EXPECT_EQ(e.textWindowCanvas.font.colour, plat::clWhite);
    EXPECT_TRUE(e.textWindowCanvas.brushClear);

    ASSERT_TRUE(e.pointerTimer && e.blinkTimer);
    EXPECT_TRUE(e.pointerTimer->enabled());
    EXPECT_EQ(e.pointerTimer->interval(), 50u);
    EXPECT_FALSE(e.blinkTimer->enabled());
    EXPECT_EQ(e.blinkTimer->interval(), 500u);
    // Outside a game folder the archive cannot be opened; the process entry reports it.
    EXPECT_FALSE(e.archiveOpened);
}

// A desktop with a 4-pixel dialog frame and a 20-pixel menu bar.
class PointerStep : public EngineTest {
protected:
    PointerStep() : EngineTest(options()) {
        EXPECT_TRUE(checkOn(1024, 768, 32));  // the window at (112, 84)
        // One region over the top-left corner of the client area.
        rgnpack& row = e->rgnTable[0];
        row.name = "corner";
        row.active = row.inUse = true;
        row.hitRect = {0, 0, 99, 99};
    }
    static plat::HeadlessOptions options() {
        plat::HeadlessOptions o;
        o.frameWidth = 4;
        o.menuHeight = 20;
        return o;
    }
    // Takes and dispatches every message due, as a loop that pumps does.
    void pump() {
        plat::Msg m;
        while (host.peekMessage(m, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) host.dispatchMessage(m);
    }
};

TEST_F(PointerStep, WindowedTheClientPositionIsTheScreenPositionLessFrameAndMenu) {
    struct Case {
        int screenX, screenY, clientX, clientY;
    };
    const Case cases[] = {
        {112 + 4 + 10, 84 + 4 + 20 + 10, 10, 10},     // inside the region
        {112 + 4, 84 + 4 + 20, 0, 0},                 // the client area's corner
        {0, 0, -116, -108},                           // left of and above the window
        {112 + 4 + 799, 84 + 24 + 599, 799, 599},
    };
    for (const Case& c : cases) {
        host.placePointer(c.screenX, c.screenY);
        pointerStep(*e);
        EXPECT_EQ(e->pointerX, c.clientX) << c.screenX << "," << c.screenY;
        EXPECT_EQ(e->pointerY, c.clientY) << c.screenX << "," << c.screenY;
    }
    // The step calls OnPointer with the same position: only the first case hit the region.
    host.placePointer(112 + 4 + 10, 84 + 24 + 10);
    pointerStep(*e);
    EXPECT_EQ(e->hoverName, "corner");
    EXPECT_TRUE(e->hoverRegion.hoverValid);
}

TEST_F(PointerStep, InFullScreenTheScreenPositionIsUsedUnchanged) {
    enterFullScreen(*e, 800, 600);
    ASSERT_TRUE(e->fullScreen);
    host.placePointer(50, 60);
    pointerStep(*e);
    EXPECT_EQ(e->pointerX, 50);
    EXPECT_EQ(e->pointerY, 60);
    EXPECT_EQ(e->hoverName, "corner");
}

TEST_F(PointerStep, ThePointerTimerRunsTheStepEveryFiftyMilliseconds) {
    host.placePointer(112 + 4 + 30, 84 + 24 + 40);
    const uint32_t start = host.tickCount();
    host.waitUntil(start + 1000);  // stops at the timer's first due time
    EXPECT_EQ(host.tickCount() - start, 50u);
    pump();
    EXPECT_EQ(e->pointerX, 30);
    EXPECT_EQ(e->pointerY, 40);
}

TEST_F(PointerStep, DeactivationForgetsThePointerUntilTheNextStep) {
    host.placePointer(112 + 4 + 10, 84 + 24 + 10);
    pointerStep(*e);
    ASSERT_EQ(e->hoverName, "corner");

    // The application loses the activation (WM_ACTIVATEAPP 0).
    host.postMessage(plat::Msg{window().id(), plat::WM_ACTIVATEAPP, 0, 0, 0});
    pump();
    EXPECT_EQ(e->pointerX, -1);
    EXPECT_EQ(e->pointerY, -1);
    EXPECT_FALSE(e->pointerTimer->enabled());
    // OnPointer(-1, -1) took the highlight away.
    EXPECT_EQ(e->hoverName, "0");
    EXPECT_FALSE(e->hoverRegion.hoverValid);
    EXPECT_FALSE(e->rgnTable[0].hovered);
    // With the timer off, time passing does not bring the pointer back.
    host.waitUntil(host.tickCount() + 200);
    pump();
    EXPECT_EQ(e->pointerX, -1);

    // Activation turns the timer on again; its next step sees the pointer.
    host.postMessage(plat::Msg{window().id(), plat::WM_ACTIVATEAPP, 1, 0, 0});
    pump();
    EXPECT_TRUE(e->pointerTimer->enabled());
    host.waitUntil(host.tickCount() + 1000);
    pump();
    EXPECT_EQ(e->pointerX, 10);
    EXPECT_EQ(e->hoverName, "corner");

    // The main window's own deactivation (another form of the program took
    // the activation) does the same, and its activation turns the timer on.
    host.postMessage(plat::Msg{window().id(), plat::WM_ACTIVATE, 0, 0, 0});
    pump();
    EXPECT_EQ(e->pointerX, -1);
    EXPECT_EQ(e->pointerY, -1);
    EXPECT_EQ(e->hoverName, "0");
    EXPECT_FALSE(e->pointerTimer->enabled());
    host.postMessage(plat::Msg{window().id(), plat::WM_ACTIVATE, 1, 0, 0});
    pump();
    EXPECT_TRUE(e->pointerTimer->enabled());
}

}  // namespace
