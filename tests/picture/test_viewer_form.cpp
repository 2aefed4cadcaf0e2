// The viewer form in the program: button action 15 (a loose file, else the
// archive), the close box, the pointer timer around the missing-file box and
// the can-resize handler with the form's own metrics.
#include "engine/Operations.h"
#include "picture/ViewerForm.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/GameFolder.h"
#include "tests/support/ScriptText.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

class BoxHost : public plat::HeadlessHost {
public:
    BoxHost() : HeadlessHost(plat::HeadlessOptions{}) {}
    int messageBox(plat::WindowId, const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back(plat::cp932ToUtf8(caption) + ": " + plat::cp932ToUtf8(text) + (flags & plat::MB_ICONERROR ? " (error)" : ""));
        pointerTimerOn.push_back(timer && timer->enabled());
        return plat::IDOK;
    }
    std::vector<std::string> boxes;
    std::vector<bool> pointerTimerOn;
    plat::Timer* timer = nullptr;
};

class ViewerFormTest : public ::testing::Test {
protected:
    mt::GameFolder game;
    BoxHost host;
    std::unique_ptr<Script> e;
    std::unique_ptr<TForm2> form;

    void TearDown() override {
        form.reset();
        e.reset();
        here_.back();
    }
    void start(const mt::Members& members) {
        ASSERT_TRUE(game.writeArchive(members));
        here_.enter(game.path());
        e = std::make_unique<Script>(host);
        loadArchiveDirectory(*e);
        host.timer = e->pointerTimer.get();
        plat::Window& main = host.createWindow(plat::WindowKind::Main);
        checkDisplay(*e, main, 800, 600);
        main.show();
        form = createViewerForm(*e);
    }
    void action15(const std::string& name) {
        e->hoverRegion.row.text = name;
        openViewerAction(*e);
    }
    plat::Window& viewer() { return form->window; }
    uint32_t pixel(int x, int y) {
        const plat::Colour c = viewer().canvas().pixel(x, y);
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }

    mt::CurrentFolder here_;
};

TEST_F(ViewerFormTest, CreatedHiddenWithItsDesignAndMetrics) {
    start({});
    EXPECT_EQ(e->viewerForm, form.get());
    EXPECT_FALSE(viewer().visible());
    EXPECT_EQ(viewer().caption(), "Form2");
    EXPECT_EQ(viewer().clientWidth(), 638);
    EXPECT_EQ(viewer().clientHeight(), 478);
    EXPECT_EQ(form->borderWidth, 6);
    EXPECT_EQ(form->borderHeight, 25);
    EXPECT_EQ(form->scrollBarWidth, 16);
    EXPECT_EQ(form->scrollBarHeight, 16);
    form.reset();
    EXPECT_EQ(e->viewerForm, nullptr);
}

// Action 15 takes a loose file of that name when one exists, otherwise the
// archive's member; the caption is the name either way.
TEST_F(ViewerFormTest, Action15TakesTheFileElseTheArchive) {
    start({{"only.bmp", mt::makeSolidBmp(50, 40, 0x123456)}, {"both.bmp", mt::makeSolidBmp(8, 8, 0x654321)}});
    game.writeFile("both.bmp", mt::makeSolidBmp(70, 30, 0xABCDEF));

    action15("only.bmp");
    EXPECT_TRUE(viewer().visible());
    EXPECT_EQ(viewer().caption(), "only.bmp");
    EXPECT_EQ(viewer().clientWidth(), 50);
    EXPECT_EQ(viewer().clientHeight(), 40);
    EXPECT_EQ(pixel(49, 39), 0x123456u);
    EXPECT_TRUE(viewer().autoScroll());
    EXPECT_EQ(host.activeWindow(), viewer().id());

    action15("both.bmp");
    EXPECT_EQ(viewer().clientWidth(), 70);
    EXPECT_EQ(pixel(0, 0), 0xABCDEFu);

    // An access failure other than a missing file: the picture stays, the
    // caption and the window follow the name.
    game.writeFile("plain", mt::Bytes{'x'});
    action15("plain\\inside.bmp");
    EXPECT_EQ(viewer().caption(), "plain\\inside.bmp");
    EXPECT_EQ(pixel(0, 0), 0xABCDEFu);
    EXPECT_EQ(viewer().clientWidth(), 70);
    EXPECT_TRUE(viewer().visible());
}

// The close box only hides the viewer; the form stays for the next picture.
TEST_F(ViewerFormTest, TheCloseBoxHides) {
    start({{"p.bmp", mt::makeSolidBmp(20, 10, 0x102030)}});
    action15("p.bmp");
    ASSERT_TRUE(viewer().visible());
    ASSERT_TRUE(viewer().onClose);
    viewer().onClose();
    EXPECT_FALSE(viewer().visible());
    EXPECT_EQ(pixel(19, 9), 0x102030u);
    action15("p.bmp");
    EXPECT_TRUE(viewer().visible());
}

// The missing-file box of 4451 comes with the pointer timer off; it is on
// again afterwards, and the viewer is unchanged.
TEST_F(ViewerFormTest, TheMissingFileBoxPausesThePointerTimer) {
    start({});
    e->pointerTimer->setEnabled(true);
    mt::loadScriptText(*e, mt::scriptBytes("4451,nowhere.bmp\n"));
    runScript(*e);
    EXPECT_EQ(host.boxes, std::vector<std::string>{"ERRMESSAGE: ファイルが見つかりません (error)"});
    EXPECT_EQ(host.pointerTimerOn, std::vector<bool>{false});
    EXPECT_TRUE(e->pointerTimer->enabled());
    EXPECT_FALSE(viewer().visible());
    EXPECT_EQ(viewer().caption(), "Form2");
}

// The handler the host calls with a proposed outer size applies the rule
// with the form's border and scroll bars, and switches scrolling.
TEST_F(ViewerFormTest, TheCanResizeHandlerUsesTheFormsMetrics) {
    start({{"p.bmp", mt::makeSolidBmp(300, 200, 0x102030)}});
    action15("p.bmp");
    ASSERT_TRUE(viewer().onCanResize);
    int w = 500, h = 500;
    viewer().onCanResize(w, h);
    EXPECT_EQ(w, 306);
    EXPECT_EQ(h, 225);
    EXPECT_FALSE(viewer().autoScroll());
    w = 256, h = 400;
    viewer().onCanResize(w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 241);
    EXPECT_TRUE(form->hBarShown);
    EXPECT_FALSE(form->vBarShown);
    EXPECT_TRUE(viewer().autoScroll());
}

// What the player's resizes left for one picture does not hold for the
// next: the window takes the new picture's size with no bar, and a resize
// that makes it lower gives it the width of the picture plus the vertical
// bar, so no horizontal bar is needed and none hides the picture.
TEST_F(ViewerFormTest, TheBarsStartAfreshWithEachPicture) {
    start({{"p.bmp", mt::makeSolidBmp(300, 200, 0x102030)}, {"q.bmp", mt::makeSolidBmp(300, 200, 0x302010)}});
    action15("p.bmp");
    int w = 256, h = 160;  // narrower and lower: both bars
    viewer().onCanResize(w, h);
    ASSERT_TRUE(form->hBarShown);
    ASSERT_TRUE(form->vBarShown);

    action15("q.bmp");
    EXPECT_FALSE(form->hBarShown);
    EXPECT_FALSE(form->vBarShown);
    EXPECT_EQ(viewer().clientWidth(), 300);
    EXPECT_EQ(viewer().clientHeight(), 200);
    w = 306, h = 150;  // lower, as wide as the window: room for the vertical bar
    viewer().onCanResize(w, h);
    EXPECT_EQ(w, 306 + 16);
    EXPECT_EQ(h, 150);
    EXPECT_TRUE(form->vBarShown);
    EXPECT_FALSE(form->hBarShown);
}

// A 4451 whose file is missing or cannot be decoded leaves the viewer as it
// was: its picture, its caption and its scrolling.
TEST_F(ViewerFormTest, APictureThatCannotBeShownLeavesTheViewerScrolling) {
    start({});
    game.writeLoose("good.bmp", mt::makeSolidBmp(300, 200, 0x102030));
    game.writeLoose("bad.bmp", mt::Bytes{'B', 'M', 0, 1, 2, 3});
    mt::loadScriptText(*e, mt::scriptBytes("4451,good.bmp\n"));
    runScript(*e);
    ASSERT_TRUE(viewer().visible());
    ASSERT_TRUE(viewer().autoScroll());
    for (const char* name : {"bad.bmp", "missing.bmp"}) {
        SCOPED_TRACE(name);
        mt::loadScriptText(*e, mt::scriptBytes(std::string("4451,") + name + "\n"));
        runScript(*e);
        EXPECT_TRUE(viewer().autoScroll());
        EXPECT_EQ(viewer().caption(), "CGDATA\\good.bmp");
        EXPECT_EQ(viewer().clientWidth(), 300);
        EXPECT_EQ(pixel(0, 0), 0x102030u);
    }
}

// The input steps take the mouse of every window of the program: a left
// click inside the viewer moves a waiting script on, as one in the game
// screen does, and pointer tracking rests while the viewer is active.
TEST_F(ViewerFormTest, AClickInsideTheViewerMovesTheScriptOn) {
    ASSERT_TRUE(game.writeGameArchive({{"p.bmp", mt::makeSolidBmp(20, 10, 0x102030)}}));
    std::filesystem::current_path(game.path());
    e = std::make_unique<Script>(host);
    loadArchiveDirectory(*e);
    plat::Window& main = host.createWindow(plat::WindowKind::Main);
    checkDisplay(*e, main, 800, 600);
    main.onDeactivate = [this] { e->pointerTimer->setEnabled(false); };
    main.show();
    form = createViewerForm(*e);
    loadTextWindow(*e, "textwindow.bmp", 52, 448);
    e->pointerTimer->setEnabled(true);

    setInputMode(*e, 1);
    mt::loadScriptText(*e, mt::scriptBytes("4451,CGDATA\\p.bmp\n一\n二\n"));
    game.writeLoose("p.bmp", mt::makeSolidBmp(20, 10, 0x102030));
    runScript(*e);
    ASSERT_TRUE(viewer().visible());
    EXPECT_EQ(host.activeWindow(), viewer().id());
    EXPECT_FALSE(e->pointerTimer->enabled());
    const ScriptPos waitingAt = e->execState.scriptPos;
    ASSERT_NE(*waitingAt, 0);

    host.postMessage(plat::Msg{viewer().id(), plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, plat::makeLParam(5, 5), 0});
    host.postMessage(plat::Msg{viewer().id(), plat::WM_LBUTTONUP, 0, plat::makeLParam(5, 5), 0});
    while (e->inputStep(*e)) {
    }
    EXPECT_NE(e->execState.scriptPos, waitingAt);
    EXPECT_EQ(*e->execState.scriptPos, 0);  // the second message is shown: the script has run out
}

}  // namespace
