// The main window on a real (virtual) X server: start-up opens it centred on
// the screen with its caption, the pointer step reads client positions from
// the real pointer, and the popup menu's full-screen item makes it cover the
// screen and brings it back. Run under xvfb-run on the xcb platform.
#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/qt/QtHost.h"
#include "tests/support/GameFolder.h"
#include "tests/support/RealWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using mt::pumpUntil;

TEST(MainWindowOnX11, OpensCentredAndTheMenuSwitchesToFullScreenAndBack) {
    mt::withMainWindow("一つ目\n", [](plat::Host& host, Script& e, TForm1& form, QWidget* widget) {

        // Centred on the screen: the client area at (left + frame, top + frame + menu).
        const QRect screen = widget->screen()->geometry();
        const int frame = host.systemMetric(plat::SM_CXDLGFRAME), menu = host.systemMetric(plat::SM_CYMENU);
        const int left = (screen.width() - 800) / 2, top = (screen.height() - 600) / 2;
        EXPECT_EQ(form.window.left(), left);
        EXPECT_EQ(form.window.top(), top);
        const QRect client(left + frame, top + frame + menu, 800, 600);
        ASSERT_TRUE(pumpUntil(host, [&] { return widget->geometry() == client; }))
            << "at " << widget->x() << "," << widget->y() << " size " << widget->width() << "x" << widget->height();
        EXPECT_EQ(widget->windowTitle(), "Quenlo Morvith");
        EXPECT_FALSE(widget->testAttribute(Qt::WA_InputMethodEnabled));

        // The pointer step turns the real pointer into the client position.
        host.setCursorPos(left + frame + 123, top + frame + menu + 45);
        ASSERT_TRUE(pumpUntil(host, [&] {
            pointerStep(e);
            return e.pointerX == 123 && e.pointerY == 45;
        })) << e.pointerX << "," << e.pointerY;

        // Full screen from the menu: the window covers the screen.
        PopupMenu1Popup(form);
        FULLSCREEN1Click(form);
        EXPECT_TRUE(e.fullScreen);
        EXPECT_TRUE(form.window.menu.items[FULLSCREEN1].checked);
        ASSERT_TRUE(pumpUntil(host, [&] { return widget->geometry() == screen; }))
            << "at " << widget->x() << "," << widget->y() << " size " << widget->width() << "x" << widget->height();
        EXPECT_EQ(form.window.left(), 0);
        EXPECT_EQ(form.window.top(), 0);

        // And back: the centred window with its 800 x 600 client area.
        PopupMenu1Popup(form);
        FULLSCREEN1Click(form);
        EXPECT_FALSE(e.fullScreen);
        EXPECT_FALSE(form.window.menu.items[FULLSCREEN1].checked);
        ASSERT_TRUE(pumpUntil(host, [&] { return widget->geometry() == client; }))
            << "at " << widget->x() << "," << widget->y() << " size " << widget->width() << "x" << widget->height();
        EXPECT_EQ(form.window.canvas().width(), 800);
        EXPECT_EQ(form.window.canvas().height(), 600);
        host.flush();
    });
}

}  // namespace
