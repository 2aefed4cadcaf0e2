// The main window as created, its menu, and the start-up sequence on a
// display it refuses.
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using enginetest::EngineTest;

class MainForm : public EngineTest {
protected:
    // Whether a quit request waits in the queue (the queue is emptied).
    bool quitPosted() {
        plat::Msg m;
        bool quit = false;
        while (host.peekMessage(m, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) quit = quit || m.message == plat::WM_QUIT;
        return quit;
    }
};

TEST_F(MainForm, IsADialogWindowWithTheGameCaptionAndItsThreeMenuItems) {
    EXPECT_EQ(window().kind(), plat::WindowKind::Main);
    EXPECT_EQ(host.mainWindow(), &window());
    EXPECT_EQ(window().left(), 216);
    EXPECT_EQ(window().top(), 141);
    EXPECT_EQ(window().clientWidth(), 800);
    EXPECT_EQ(window().clientHeight(), 600);
    EXPECT_EQ(window().borderStyle(), plat::BorderStyle::Dialog);
    EXPECT_EQ(window().caption(), "Quenlo Morvith");
    EXPECT_FALSE(window().visible());

    const std::vector<plat::MenuItem>& items = window().menu.items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(plat::cp932ToUtf8(items[FULLSCREEN1].caption), "フルスクリーン表示(&F)");
    EXPECT_EQ(plat::cp932ToUtf8(items[N1].caption), "名前変更(&C)");
    EXPECT_EQ(plat::cp932ToUtf8(items[Exit1].caption), "終了(&Q)");
    EXPECT_EQ(items[FULLSCREEN1].replayName, "fullscreen");
    EXPECT_EQ(items[N1].replayName, "rename");
    EXPECT_EQ(items[Exit1].replayName, "quit");
    EXPECT_TRUE(window().menu.autoPopup);

    ASSERT_TRUE(form->Timer2);
    EXPECT_FALSE(form->Timer2->enabled());
    EXPECT_EQ(form->Timer2->interval(), 50u);
}

TEST_F(MainForm, TheQuitItemAndTheCloseBoxOnlyAskTheProgramToEnd) {
    window().menu.items[Exit1].onClick();
    EXPECT_TRUE(quitPosted());
    EXPECT_TRUE(e->mainLoopActive);  // the input step asks the question
    ASSERT_TRUE(window().onClose);
    window().onClose();
    EXPECT_TRUE(quitPosted());
    EXPECT_TRUE(e->mainLoopActive);
}

TEST_F(MainForm, OnARefusedDisplayStartUpStopsAfterTheCheckAndStillTurnsTheInputMethodOff) {
    display().current = plat::DevMode{1024, 768, 8, 60};
    EXPECT_FALSE(FormCreate(*form));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "MESSAGE");
    EXPECT_TRUE(quitPosted());
    EXPECT_FALSE(window().imeEnabled());
    // Nothing after the check ran: no archive directory, no script.
    EXPECT_TRUE(e->arcTable[0].name.empty());
    EXPECT_FALSE(e->headTable[0].inUse);
    EXPECT_EQ(e->cursorUnder.width(), 0);
}

// The main window's own activation handlers: deactivation stops the pointer
// timer and forgets what lay under the pointer (the button goes out);
// activation starts the timer and finds the button under the pointer at
// once, so the click that activates the window acts on it.
TEST_F(MainForm, DeactivationForgetsTheButtonAndActivationFindsItAgainAtOnce) {
    ASSERT_TRUE(checkOn(1024, 768, 32));
    window().show();
    rgnpack& row = e->rgnTable[4];
    row.name = row.group = "b";
    row.text = "0";
    row.drawX = 100;
    row.drawY = 100;
    row.onPicture.setSize(24, 20);
    row.onPicture.brushColour = plat::rgb(200, 0, 0);
    row.onPicture.fillRect({0, 0, 24, 20});
    row.offPicture.setSize(24, 20);
    row.underPicture.setSize(24, 20);
    row.hitRect = {100, 100, 123, 119};
    row.inUse = row.active = true;
    // The pointer over the button, in screen coordinates.
    int32_t dx = 0, dy = 0;
    host.placePointer(0, 0);
    clientPointer(*e, dx, dy);
    host.placePointer(110 - dx, 110 - dy);
    pointerStep(*e);
    ASSERT_TRUE(row.hovered);

    ASSERT_TRUE(window().onDeactivate);
    window().onDeactivate();
    EXPECT_FALSE(e->pointerTimer->enabled());
    EXPECT_EQ(e->pointerX, -1);
    EXPECT_EQ(e->pointerY, -1);
    EXPECT_FALSE(row.hovered);
    EXPECT_FALSE(e->hoverRegion.hoverValid);
    EXPECT_EQ(e->hoverName, "0");
    EXPECT_EQ(e->backBuffer.pixel(110, 110), plat::rgb(0, 0, 0));

    ASSERT_TRUE(window().onActivate);
    window().onActivate();
    EXPECT_TRUE(e->pointerTimer->enabled());
    EXPECT_EQ(e->pointerX, 110);
    EXPECT_EQ(e->pointerY, 110);
    EXPECT_TRUE(row.hovered);
    EXPECT_TRUE(e->hoverRegion.hoverValid);
    EXPECT_EQ(e->hoverRegion.hoverIndex, 4);
    EXPECT_EQ(e->hoverName, "b");
    EXPECT_EQ(e->backBuffer.pixel(110, 110), plat::rgb(200, 0, 0));
}

}  // namespace
