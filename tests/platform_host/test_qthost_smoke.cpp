// The Qt host on a real (virtual) X server: the main window maps with an
// 800 x 600 client area, the pointer can be placed and read back in the
// program's coordinates, and a posted quit request comes out of the queue.
// Run under xvfb-run on the xcb platform.
#include "platform/QtHost.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>

using namespace plat;

namespace {

// Takes and dispatches messages until `done` holds or `ms` of real time passed.
template <class Done>
bool pumpUntil(Host& host, Done done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Msg m;
        if (host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE)) {
            host.translateMessage(m);
            host.dispatchMessage(m);
        } else {
            host.waitUntil(host.tickCount() + 20);
        }
    }
    return true;
}

QWidget* topLevelShowing() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return w;
    return nullptr;
}

TEST(QtHostSmoke, MainWindowMapsWithItsClientSizeAndTakesAQuitRequest) {
    static char arg0[] = "test_qthost_smoke";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    std::unique_ptr<Host> host = makeQtHost(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";

    Window& main = host->createWindow(WindowKind::Main);
    main.setPosition(100, 60);
    main.setClientSize(800, 600);
    main.setCaption("Quenlo Morvith");
    main.canvas().brushColour = rgb(10, 20, 30);
    main.canvas().fillRect({0, 0, 800, 600});
    int paints = 0;
    main.onPaint = [&] { ++paints; };
    main.show();

    QWidget* widget = topLevelShowing();
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(pumpUntil(*host, [&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }));
    ASSERT_TRUE(pumpUntil(*host, [&] { return paints > 0; }));
    EXPECT_EQ(widget->size(), QSize(800, 600));
    EXPECT_EQ(widget->windowTitle(), "Quenlo Morvith");
    EXPECT_EQ(widget->minimumSize(), widget->maximumSize());  // a dialog border is not resizable

    // The pointer, placed in screen coordinates of the program, reads back
    // the same and reaches the window as a move at the client position.
    const int frame = host->systemMetric(SM_CXDLGFRAME), menu = host->systemMetric(SM_CYMENU);
    host->setCursorPos(100 + frame + 320, 60 + frame + menu + 252);
    int x = 0, y = 0;
    ASSERT_TRUE(pumpUntil(*host, [&] {
        host->getCursorPos(x, y);
        return x == 100 + frame + 320 && y == 60 + frame + menu + 252;
    }));
    bool moved = false;
    ASSERT_TRUE(pumpUntil(*host, [&] {
        Msg m;
        while (host->peekMessage(m, main.id(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
            moved = moved || m.lParam == makeLParam(320, 252);
        return moved;
    }));

    // A quit request comes out of the queue, with no window.
    host->postQuitMessage(0);
    bool quit = false;
    ASSERT_TRUE(pumpUntil(*host, [&] {
        Msg m;
        while (host->peekMessage(m, kNoWindow, 0, 0, PM_REMOVE)) quit = quit || (m.message == WM_QUIT && m.hwnd == kNoWindow);
        return quit;
    }));

    // Full screen and back keep the canvas size; the window size follows.
    main.setBorderStyle(BorderStyle::None);
    ASSERT_TRUE(pumpUntil(*host, [&] { return widget->isFullScreen(); }));
    main.setBorderStyle(BorderStyle::Dialog);
    ASSERT_TRUE(pumpUntil(*host, [&] { return !widget->isFullScreen() && widget->size() == QSize(800, 600); }));
    EXPECT_EQ(main.canvas().width(), 800);
}

}  // namespace
