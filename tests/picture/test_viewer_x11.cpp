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
#include <QMouseEvent>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <vector>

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

// The messages a press leaves in the queue, taken without being handled:
// (window, message, wParam) of the activations and the press.
struct Queued {
    plat::WindowId window;
    uint32_t message;
    uintptr_t wParam;
    bool operator==(const Queued& o) const { return window == o.window && message == o.message && wParam == o.wParam; }
    friend std::ostream& operator<<(std::ostream& os, const Queued& q) {
        return os << "{" << q.window << " " << q.message << " " << q.wParam << "}";
    }
};

std::vector<Queued> pressAndTake(plat::Host& host, QWidget* target, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(target->mapToGlobal(at)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    std::vector<Queued> out;
    plat::Msg m;
    while (host.peekMessage(m, plat::kNoWindow, 0, 0, plat::PM_REMOVE))
        if (m.message == plat::WM_ACTIVATE || m.message == plat::WM_LBUTTONDOWN) out.push_back({m.hwnd, m.message, m.wParam});
    return out;
}

// A press in a window that is not the active one: its activation comes
// before the press, so the main window's pointer step runs before the click
// is taken. A press on the white area beside the viewer's picture is the
// viewer's click, as one on the picture is.
TEST(ViewerOnX11, APressActivatesItsWindowFirstAndTheViewerTakesClicksBesideItsPicture) {
    mt::withMainWindow("x\n", [](plat::Host& host, Script& e, TForm1& form, QWidget* main) {
        std::unique_ptr<TForm2> viewer = createViewerForm(e);
        // The game folder is the current one.
        const mt::Bytes bmp = mt::makeSolidBmp(300, 200, 0x336699);
        std::ofstream(std::filesystem::current_path() / "small.bmp", std::ios::binary)
            .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
        mt::loadScriptText(e, mt::scriptBytes("4451,small.bmp\n"));
        runScript(e);
        QAbstractScrollArea* area = nullptr;
        ASSERT_TRUE(pumpUntil(host, [&] {
            area = viewerWidget();
            return area && area->windowHandle() && area->windowHandle()->isExposed() && QApplication::activeWindow() == area;
        }));
        // Handle what the activation queued (the main window's deactivation).
        pumpUntil(host, [] { return false; }, 200);
        const plat::WindowId mainId = form.window.id(), viewerId = viewer->window.id();

        EXPECT_EQ(pressAndTake(host, main, QPoint(400, 300)),
                  (std::vector<Queued>{{viewerId, plat::WM_ACTIVATE, 0},
                                       {mainId, plat::WM_ACTIVATE, 1},
                                       {mainId, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON}}));

        EXPECT_EQ(pressAndTake(host, area->viewport(), QPoint(2, 2)),
                  (std::vector<Queued>{{mainId, plat::WM_ACTIVATE, 0},
                                       {viewerId, plat::WM_ACTIVATE, 1},
                                       {viewerId, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON}}));
        host.flush();
    });
}

}  // namespace
