// The viewer on a real (virtual) X server: command 4451 opens it as a second
// top-level window with the found path as its caption and the picture at its
// natural size; sizes made from outside the program are held to the
// can-resize rule; the close box hides it. Run under xvfb-run on xcb.
#include "engine/Operations.h"
#include "picture/ViewerForm.h"
#include "platform/qt/QtHost.h"
#include "tests/support/GameFolder.h"
#include "tests/support/RealWindow.h"
#include "tests/support/ScriptText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGuiApplication>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using mt::pumpUntil;

QAbstractScrollArea* viewerWidget() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(w); area && w->isVisible()) return area;
    return nullptr;
}

TEST(ViewerOnX11, OpensWithItsPictureAndHoldsSizesToTheRule) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("x\n"));
    game.writeLoose("pic.bmp", mt::makeSolidBmp(300, 200, 0x336699));
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(game.path());

    std::unique_ptr<plat::Host> host = mt::makeX11Host();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";
    {
        Script e(*host);
        plat::Window& main = host->createWindow(plat::WindowKind::Main);
        ASSERT_TRUE(checkDisplay(e, main, 800, 600));
        std::unique_ptr<TForm2> form = createViewerForm(e);
        int asked = 0;
        const auto rule = form->window.onCanResize;
        form->window.onCanResize = [&](int& w, int& h) {
            ++asked;
            rule(w, h);
        };

        mt::loadScriptText(e, mt::scriptBytes("4451,pic.bmp\n"));
        runScript(e);
        QAbstractScrollArea* area = nullptr;
        ASSERT_TRUE(pumpUntil(*host, [&] {
            area = viewerWidget();
            return area && area->windowHandle() && area->windowHandle()->isExposed();
        }));
        EXPECT_EQ(area->windowTitle(), "CGDATA\\pic.bmp");
        EXPECT_TRUE(area->isWindow());
        EXPECT_FALSE(area->isModal());
        ASSERT_TRUE(pumpUntil(*host, [&] { return area->size() == QSize(300, 200); })) << area->width() << "x" << area->height();
        EXPECT_EQ(area->grab().toImage().pixel(150, 100) & 0xFFFFFFu, 0x336699u);

        // Larger than the picture from outside: back to the picture's size, no bars.
        area->windowHandle()->resize(420, 330);
        ASSERT_TRUE(pumpUntil(*host, [&] { return asked >= 1 && area->size() == QSize(300, 200); }))
            << area->width() << "x" << area->height();
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());

        // Narrower and higher: a horizontal bar, and the height of the picture plus the bar.
        const int bar = host->systemMetric(plat::SM_CYHSCROLL);
        const int before = asked;
        area->windowHandle()->resize(250, 320);
        ASSERT_TRUE(pumpUntil(*host, [&] { return asked > before && area->size() == QSize(250, 200 + bar); }))
            << area->width() << "x" << area->height();
        EXPECT_TRUE(pumpUntil(*host, [&] { return area->horizontalScrollBar()->isVisible(); }));
        EXPECT_FALSE(area->verticalScrollBar()->isVisible());
        EXPECT_EQ(form->window.clientWidth(), 250);
        EXPECT_EQ(form->window.clientHeight(), 200 + bar);

        // The close box hides the viewer.
        area->close();
        ASSERT_TRUE(pumpUntil(*host, [&] { return !form->window.visible() && !area->isVisible(); }));
        host->flush();
    }
    host.reset();
    std::filesystem::current_path(saved);
}

}  // namespace
