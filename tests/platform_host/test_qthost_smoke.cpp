// The Qt host on a real (virtual) X server: the main window maps with an
// 800 x 600 client area, the pointer can be placed and read back in the
// program's coordinates, and a posted quit request comes out of the queue.
// Run under xvfb-run on the xcb platform.
#include "platform/qt/QtHost.h"
#include "tests/support/TestFolder.h"

#include "platform/files/Codepage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// One Qt application a process: the tests share the host and its main window.
struct Shared {
    std::unique_ptr<Host> host;
    Window* main = nullptr;
};

Shared& shared() {
    static Shared s = [] {
        static char arg0[] = "test_qthost_smoke";
        static char* argv[] = {arg0, nullptr};
        static int argc = 1;
        Shared made;
        made.host = makeQtHost(argc, argv);
        made.main = &made.host->createWindow(WindowKind::Main);
        return made;
    }();
    return s;
}

// The host ends with the tests, before the process's own clean-up.
class HostEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        if (shared().host) {
            shared().main = nullptr;
            shared().host.reset();
        }
    }
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

// Acts on the first modal widget or popup of type T once it is open.
template <class T, class Act>
void whenOpen(Act act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        QWidget* w = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        if (auto* t = qobject_cast<T*>(w)) {
            poll->deleteLater();
            poll->stop();
            act(t);
        }
    });
    poll->start(20);
}

TEST(QtHostSmoke, MainWindowMapsWithItsClientSizeAndTakesAQuitRequest) {
    std::unique_ptr<Host>& host = shared().host;
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";

    Window& main = *shared().main;
    main.setPosition(100, 60);
    main.setClientSize(800, 600);
    main.setCaption("Quenlo Morvith");
    main.canvas().brushColour = rgb(10, 20, 30);
    main.canvas().fillRect({0, 0, 800, 600});
    int paints = 0;
    main.onPaint = [&] { ++paints; };
    // Later tests dispatch paints too: the handler must not outlive `paints`.
    struct ForgetPaint {
        Window& w;
        ~ForgetPaint() { w.onPaint = nullptr; }
    } forgetPaint{main};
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

    // The pointer comes from the window's own events: moved off the window
    // by someone else, it reads as far outside it (outside every region a
    // game can make); back over the window, at its client position again.
    QCursor::setPos(widget->mapToGlobal(QPoint(-40, -30)));
    ASSERT_TRUE(pumpUntil(*host, [&] {
        host->getCursorPos(x, y);
        return x < -50000 && y < -50000;
    })) << x << "," << y;
    QCursor::setPos(widget->mapToGlobal(QPoint(10, 20)));
    ASSERT_TRUE(pumpUntil(*host, [&] {
        host->getCursorPos(x, y);
        return x == 100 + frame + 10 && y == 60 + frame + menu + 20;
    })) << x << "," << y;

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
    const bool back = pumpUntil(*host, [&] { return !widget->isFullScreen() && widget->size() == QSize(800, 600); });
    ASSERT_TRUE(back) << "fullscreen " << widget->isFullScreen() << " size " << widget->width() << "x" << widget->height() << " state " << int(widget->windowState());
    EXPECT_EQ(main.canvas().width(), 800);
}

TEST(QtHostSmoke, MessageBoxesShowJapaneseTextAndReturnTheButtonPressed) {
    Host& host = *shared().host;
    const std::string tracePath = mt::testFile("boxes.jsonl");
    ASSERT_TRUE(host.openTrace(tracePath));
    QString seenText, seenTitle;
    whenOpen<QMessageBox>([&](QMessageBox* box) {
        seenText = box->text();
        seenTitle = box->windowTitle();
        box->button(QMessageBox::Cancel)->click();
    });
    EXPECT_EQ(host.messageBox(shared().main->id(), cp932("終了します"), "MESSAGE", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(seenText, QString::fromUtf8("終了します"));
    EXPECT_EQ(seenTitle, "MESSAGE");

    whenOpen<QMessageBox>([&](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(host.messageBox(shared().main->id(), "?", "Message", MB_YESNO | MB_ICONQUESTION), IDYES);

    // Every box is a trace line with the button that closed it.
    std::vector<std::string> boxes;
    if (std::FILE* f = std::fopen(tracePath.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, f))
            if (std::strstr(line, "\"ev\":\"box\"")) boxes.emplace_back(line);
        std::fclose(f);
    }
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("\"caption\":\"MESSAGE\",\"text\":\"終了します\",\"answer\":\"cancel\""), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("\"answer\":\"yes\""), std::string::npos) << boxes[1];

    // A message box leaves the main window's activation alone.
    int changes = 0;
    shared().main->onActivate = [&] { ++changes; };
    shared().main->onDeactivate = [&] { ++changes; };
    pumpUntil(host, [] { return false; }, 300);
    EXPECT_EQ(changes, 0);
    shared().main->onActivate = nullptr;
    shared().main->onDeactivate = nullptr;
}

TEST(QtHostSmoke, TheDialogEditsTextWithinItsByteLimitAndReturnsTheButtonsResult) {
    Host& host = *shared().host;
    DialogSpec d;
    d.caption = cp932("名前変更");
    d.clientWidth = 243;
    d.clientHeight = 112;
    d.font.name = cp932("ＭＳ Ｐゴシック");
    d.font.height = -12;
    DialogControl edit;
    edit.kind = ControlKind::Edit;
    edit.name = "EditName";
    edit.left = 48;
    edit.top = 16;
    edit.width = 73;
    edit.height = 20;
    edit.text = cp932("雪斗");
    edit.maxLength = 14;
    DialogControl ok;
    ok.kind = ControlKind::Button;
    ok.name = "Button1";
    ok.text = "OK";
    ok.left = 80;
    ok.top = 80;
    ok.width = 75;
    ok.height = 25;
    ok.modalResult = IDOK;
    d.controls = {edit, ok};

    QString shownText;
    whenOpen<QDialog>([&](QDialog* dlg) {
        auto* line = dlg->findChild<QLineEdit*>();
        shownText = line->text();
        line->setText(QString::fromUtf8("一二三四五六七八九"));  // 18 bytes in CP932
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == "OK") b->click();
    });
    EXPECT_EQ(host.runModalDialog(d), IDOK);
    EXPECT_EQ(shownText, QString::fromUtf8("雪斗"));
    EXPECT_EQ(d.find("EditName")->text, cp932("一二三四五六七"));
}

TEST(QtHostSmoke, ThePopupMenuRunsItsHandlerAndTheChosenItem) {
    Host& host = *shared().host;
    Window& main = *shared().main;
    std::vector<std::string> calls;
    main.menu.items.resize(3);
    main.menu.items[0].caption = cp932("フルスクリーン表示(&F)");
    main.menu.items[0].onClick = [&] { calls.push_back("fullscreen"); };
    main.menu.items[1].caption = cp932("名前変更(&C)");
    main.menu.items[1].onClick = [&] { calls.push_back("rename"); };
    main.menu.items[2].caption = cp932("終了(&Q)");
    main.menu.items[2].onClick = [&] { calls.push_back("quit"); };
    main.menu.onPopup = [&] {
        calls.push_back("popup");
        main.menu.items[0].enabled = false;
    };
    QStringList shown;
    whenOpen<QMenu>([&](QMenu* menu) {
        for (QAction* a : menu->actions()) shown << a->text() + (a->isEnabled() ? "" : " (off)");
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
        QCoreApplication::sendEvent(menu, &press);
    });
    host.dispatchMessage(Msg{main.id(), WM_CONTEXTMENU, 0, makeLParam(300, 300), 0});
    EXPECT_EQ(calls, (std::vector<std::string>{"popup", "rename"}));
    EXPECT_EQ(shown, QStringList({QString::fromUtf8("フルスクリーン表示(&F) (off)"), QString::fromUtf8("名前変更(&C)"),
                                  QString::fromUtf8("終了(&Q)")}));
}

TEST(QtHostSmoke, TheViewerShowsItsPictureAndKeepsSizesItsHandlerAllows) {
    Host& host = *shared().host;
    Window& viewer = host.createWindow(WindowKind::Viewer);
    viewer.canvas().setSize(300, 200);
    viewer.canvasChanged();
    viewer.setCaption("CGDATA\\pic.bmp");
    viewer.setClientSize(300, 200);
    viewer.setAutoScroll(true);
    std::vector<std::pair<int, int>> asked;
    viewer.onCanResize = [&](int& w, int& h) {
        asked.push_back({w, h});
        // Never larger than the picture.
        w = std::min(w, 300 + viewer.borderWidth());
        h = std::min(h, 200 + viewer.borderHeight());
    };
    std::vector<std::string> activation;
    Window& main = *shared().main;
    main.onActivate = [&] { activation.push_back("main+"); };
    main.onDeactivate = [&] { activation.push_back("main-"); };
    viewer.onActivate = [&] { activation.push_back("viewer+"); };
    viewer.onDeactivate = [&] { activation.push_back("viewer-"); };
    viewer.show();
    QScrollArea* area = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<QScrollArea*>(w)) area = a;
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(pumpUntil(host, [&] { return area->isVisible() && area->size() == QSize(300, 200); }));
    EXPECT_EQ(area->windowTitle(), "CGDATA\\pic.bmp");
    EXPECT_TRUE(asked.empty());  // the program's own sizes are not asked about

    // The player makes it larger than the picture: the handler cuts it back.
    area->resize(280, 150);
    ASSERT_TRUE(pumpUntil(host, [&] { return viewer.clientWidth() == 280; }));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(280 + viewer.borderWidth(), 150 + viewer.borderHeight()));
    area->resize(310, 210);
    ASSERT_TRUE(pumpUntil(host, [&] { return area->size() == QSize(300, 200) && viewer.clientWidth() == 300; }));
    // The viewer became the active form.
    ASSERT_TRUE(pumpUntil(host, [&] { return activation.size() >= 2; }));
    EXPECT_EQ(activation, (std::vector<std::string>{"main-", "viewer+"}));
    viewer.hide();
    ASSERT_TRUE(pumpUntil(host, [&] { return !area->isVisible(); }));
    main.onActivate = main.onDeactivate = nullptr;
}

}  // namespace

namespace {

TEST(QtHostSmokeDeathTest, LeavingThroughExitProcessRunsTheHookOnceAndEndsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Host& host = *shared().host;
            shared().main->show();
            pumpUntil(host, [] { return false; }, 200);
            host.setExitHook([](int status) { std::fprintf(stderr, "hook %d\n", status); });
            host.runExitHook(7);
            host.exitProcess(3);
        },
        ::testing::ExitedWithCode(3), "hook 7\n[^h]*$");
}

}  // namespace
