// The scroll phases around pointer control: where the pointer is put, the
// popup menu kept shut, the Ctrl rule of the drained messages and the input
// mode afterwards.
#include "tests/picture/PictureFixture.h"

namespace {

class ScrollPhases : public picturetest::PictureTest {
protected:
    ScrollPhases() : PictureTest(keys(40)) {
        writeFile("tall.bmp", mt::makeSolidBmp(800, 640, 0x336699));
        writeFile("wide.bmp", mt::makeSolidBmp(840, 600, 0x336699));
        writeFile("CGDATA/tall.bmp", mt::makeSolidBmp(800, 640, 0x336699));
        writeFile("CGDATA/wide.bmp", mt::makeSolidBmp(840, 600, 0x336699));
    }
    static std::string keys(int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "key space\n";
        return s;
    }
};

// Positions relative to the main window's corner; its frame is 3 pixels and
// its menu 19, so the client area starts at (3, 22) from there.
TEST_F(ScrollPhases, ThePointerGoesTwelvePixelsBeyondTheNeutralPoint) {
    struct Row {
        const char* what;
        bool background;
        std::string args;
        bool fullScreen;
        int x, y;
    };
    const std::vector<Row> rows = {
        {"2315 tall, mode 1", true, "tall.bmp;0;1;0", false, 320, 22 + 240 + 12},
        {"2315 tall, mode -1", true, "tall.bmp;0;-1;0", false, 320, 22 + 240 - 12},
        {"2315 wide, mode 1", true, "wide.bmp;0;1;0", false, 3 + 332, 240},
        {"2315 wide, mode -1", true, "wide.bmp;0;-1;0", false, 3 + 308, 240},
        {"2315 tall, full screen", true, "tall.bmp;0;1;0", true, 320, 252},
        {"2315 wide, full screen", true, "wide.bmp;0;1;0", true, 332, 240},
        {"19101 tall, top", false, "2;0;tall.bmp;1", false, 400, 22 + 312},
        {"19101 tall, bottom", false, "2;0;tall.bmp;-1", false, 400, 22 + 288},
        {"19101 wide, left", false, "2;0;wide.bmp;1", false, 412, 22 + 300},
        {"19101 wide, right, full screen", false, "2;0;wide.bmp;-1", true, 388, 300},
        {"19101 mode 3, kind 2", false, "3;2;-1;0", false, 400, 22 + 288},
        // Kinds 3 and 4 scroll sideways; a kind out of range acts as 1 (up
        // to 2) or 3 (above).
        {"19101 mode 3, kind 3", false, "3;3;-1;0", false, 412, 22 + 300},
        {"19101 mode 3, kind 4", false, "3;4;-1;0", false, 388, 22 + 300},
        {"19101 mode 3, kind 9", false, "3;9;-1;0", false, 412, 22 + 300},
        {"19101 mode 3, kind -1", false, "3;-1;-1;0", false, 400, 22 + 312},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        e->fullScreen = r.fullScreen;
        host.cursorMoves.clear();
        run(r.background ? cmdShowBackground : cmdScreenEffect, r.args);
        ASSERT_EQ(host.cursorMoves.size(), 1u);
        EXPECT_EQ(host.cursorMoves[0], std::make_pair(e->mainForm->left() + r.x, e->mainForm->top() + r.y));
    }
}

// Every pixel of these pictures tells where it is: x in red and the low
// bits of blue, y in green and the high bits of blue.
uint32_t placeColour(int x, int y) {
    return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t((x >> 8) | ((y >> 8) << 4));
}

// The first view of a scrolled background, as its transition (effect 1,
// rows from both ends) shows it at its first wait: mode 1 counts the offset
// from the top or left edge, mode -1 from the bottom or right edge.
TEST_F(ScrollPhases, TheFirstViewStartsAtTheOffsetFromTheEdgeOfTheMode) {
    writeFile("ptall.bmp", mt::makeBmp(800, 1200, placeColour));
    writeFile("pwide.bmp", mt::makeBmp(1600, 600, placeColour));
    struct Row {
        const char* args;
        int x, y;  // the picture's pixel at the screen's (0, 0)
    };
    const Row rows[] = {
        {"ptall.bmp;1;1;0", 0, 0},      {"ptall.bmp;1;1;100", 0, 100},   {"ptall.bmp;1;-1;0", 0, 600},
        {"ptall.bmp;1;-1;100", 0, 500}, {"pwide.bmp;1;1;100", 100, 0},   {"pwide.bmp;1;-1;100", 0 + 700, 0},
        {"pwide.bmp;1;-1;0", 800, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args);
        uint32_t first = 0xFFFFFFFF;
        host.onWait = [&](uint32_t) {
            if (first != 0xFFFFFFFF) return;
            const plat::Colour c = screen().pixel(0, 0);
            first = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        };
        run(cmdShowBackground, r.args);
        host.onWait = nullptr;
        EXPECT_EQ(first, placeColour(r.x, r.y));
    }
}

TEST_F(ScrollPhases, TheMenuStaysShutWhileThePlayerScrollsAndOpensAgainAfter) {
    for (bool background : {true, false}) {
        SCOPED_TRACE(background ? "2315" : "19101");
        std::vector<bool> seen;
        host.onInput = [&] { seen.push_back(e->mainForm->menu.autoPopup); };
        run(background ? cmdShowBackground : cmdScreenEffect, background ? "tall.bmp;0;1;0" : "2;0;tall.bmp;1");
        host.onInput = nullptr;
        ASSERT_FALSE(seen.empty());
        for (bool on : seen) EXPECT_FALSE(on);
        EXPECT_TRUE(e->mainForm->menu.autoPopup);
    }
}

// The background command ends with the input mode it found saved; a Ctrl
// key-down met while draining saves 4 first (the mode while the script
// runs), so the mode then stays 4. The screen effects never restore it.
TEST_F(ScrollPhases, ACtrlKeyWhileDrainingLeavesTheInputModeAtFour) {
    struct Row {
        const char* what;
        bool background;
        bool ctrl;
        uint8_t mode;  // inputMode afterwards
    };
    const std::vector<Row> rows = {
        {"2315 without Ctrl", true, false, 1},
        {"2315 with Ctrl", true, true, 4},
        {"19101 without Ctrl", false, false, 4},
        {"19101 with Ctrl", false, true, 4},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        e->prevInputMode = 1;
        e->inputMode = 4;
        e->pointerTimer->setEnabled(false);
        e->textWindowCached = true;
        if (r.ctrl) host.postMessage(plat::Msg{e->mainForm->id(), plat::WM_KEYDOWN, plat::VK_CONTROL, 1, 0});
        run(r.background ? cmdShowBackground : cmdScreenEffect, r.background ? "tall.bmp;0;1;0" : "2;0;tall.bmp;1");
        EXPECT_EQ(e->inputMode, r.mode);
        EXPECT_FALSE(e->textWindowCached);
        EXPECT_EQ(e->pointerTimer->enabled(), r.background);
        plat::Msg left;
        EXPECT_FALSE(host.peekMessage(left, plat::kNoWindow, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_REMOVE))
            << "the Ctrl key was not drained";
    }
}

}  // namespace
