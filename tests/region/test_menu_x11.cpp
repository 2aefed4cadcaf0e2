// A choice menu in a real window on a (virtual) X server: the player points
// at an option and clicks it, then points at another and presses space. Run
// under xvfb-run on the xcb platform.
#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/qt/QtHost.h"
#include "tests/support/GameFolder.h"
#include "tests/support/RealWindow.h"
#include "tests/support/TraceFile.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace {

using mt::shownTopLevel;

// Runs the installed input step (as the main loop does) until `done` holds
// or `ms` of real time passed.
template <class Done>
bool stepUntil(Script& e, Done done, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (!e.inputStep || !e.inputStep(e)) e.host.waitUntil(e.host.tickCount() + 20);
    }
    return true;
}

TEST(MenuOnX11, AnOptionIsPickedWithThePointerAndWithTheSpaceKey) {
    std::string script;
    for (const char* option : {"一", "二", "三"})
        script += std::string("8001;sel1;") + option + "\n" + option + "を選んだ\n411\n[8003]\n";
    script += "[147]MENU\n2842;sel1;1\n7115;MENU\n";
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(script));
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(game.path());
    const std::string tracePath = (game.path() / "trace.jsonl").string();

    std::unique_ptr<plat::Host> host = mt::makeX11Host();
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";
    ASSERT_TRUE(host->openTrace(tracePath));
    {
        Script e(*host);
        std::unique_ptr<TForm1> form = createMainForm(e);
        ASSERT_TRUE(FormCreate(*form));
        form->window.show();
        host->flush();
        QWidget* widget = shownTopLevel();
        ASSERT_NE(widget, nullptr);
        QWindow* window = widget->windowHandle();
        ASSERT_TRUE(stepUntil(e, [&] { return window && window->isExposed(); }));

        setInputMode(e, 1);
        loadScriptFile(e, "MAINSCR", "bin\\ql5_scr.dat");
        selectScript(e, "MAINSCR");
        runScript(e);
        ASSERT_EQ(e.inputMode, 2);

        // Points at client (x, y): the real pointer and the window's own events.
        auto pointAt = [&](int x, int y) {
            int dx = 0, dy = 0;
            host->clientOffset(dx, dy);
            host->setCursorPos(dx + x, dy + y);
            QTest::mouseMove(window, QPoint(x, y));
        };
        auto messages = [&] { return mt::traceMessages(tracePath); };

        // Line 1 (row 4) lies at y 160 to 220: it lights up, and a click picks it.
        pointAt(300, 190);
        ASSERT_TRUE(stepUntil(e, [&] { return e.hoverRegion.hoverValid && e.hoverRegion.hoverIndex == 4; }))
            << e.pointerX << "," << e.pointerY;
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(300, 190));
        ASSERT_TRUE(stepUntil(e, [&] { return !messages().empty(); }));
        EXPECT_EQ(messages(), (std::vector<std::string>{"二を選んだ"}));

        // A click beside the menu ends the message; the menu comes back.
        pointAt(700, 20);
        ASSERT_TRUE(stepUntil(e, [&] { return !e.hoverRegion.hoverValid; }));
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(700, 20));
        ASSERT_TRUE(stepUntil(e, [&] { return mt::traceLines(tracePath, "choice").size() == 2; }));

        // Line 2 (row 5, y 240 to 300) with the space key.
        pointAt(300, 270);
        ASSERT_TRUE(stepUntil(e, [&] { return e.hoverRegion.hoverValid && e.hoverRegion.hoverIndex == 5; }));
        QTest::keyClick(window, Qt::Key_Space);
        ASSERT_TRUE(stepUntil(e, [&] { return messages().size() == 2; }));
        EXPECT_EQ(messages(), (std::vector<std::string>{"二を選んだ", "三を選んだ"}));

        host->flush();
        mt::unhook(*host, form->window);
    }
    host.reset();
    std::filesystem::current_path(saved);
}

}  // namespace
