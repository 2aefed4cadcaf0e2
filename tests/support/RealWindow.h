// Helpers of the tests that drive the player's real Qt windows (under
// xvfb-run on the xcb platform): the Qt host, waiting in real time for the
// window system, and finding the window that is shown. Header-only: these
// tests link Qt Widgets, the support library does not.
#pragma once

#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/Host.h"
#include "platform/qt/QtHost.h"
#include "platform/Window.h"
#include "tests/support/GameFolder.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace mt {

// Takes and dispatches messages until `done` holds or `ms` of real time passed.
template <class Done>
bool pumpUntil(plat::Host& host, Done done, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        plat::Msg m;
        if (host.peekMessage(m, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) {
            host.translateMessage(m);
            host.dispatchMessage(m);
        } else {
            host.waitUntil(host.tickCount() + 20);
        }
    }
    return true;
}

// The first top-level widget that is shown, or null.
inline QWidget* shownTopLevel() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return w;
    return nullptr;
}

// Before the engine and the form go: the host's activation hooks and the
// window's handlers point at them.
inline void unhook(plat::Host& host, plat::Window& window) {
    host.appActivate = host.appDeactivate = nullptr;
    window.onPaint = window.onActivate = window.onDeactivate = nullptr;
}

// The Qt host of a test program: Qt keeps the arguments for as long as it
// runs, hence static ones.
inline std::unique_ptr<plat::Host> makeX11Host() {
    static char arg0[] = "morvith-test";
    static char* argv[] = {arg0, nullptr};
    static int argc = 1;
    return plat::makeQtHost(argc, argv);
}

// Shows a window as start-up does and waits until the X server exposes it:
// its widget, or null when that never happens.
inline QWidget* showExposed(plat::Host& host, plat::Window& window) {
    window.show();
    host.flush();
    QWidget* widget = shownTopLevel();
    if (!widget || !pumpUntil(host, [&] { return widget->windowHandle() && widget->windowHandle()->isExposed(); }))
        return nullptr;
    return widget;
}

// Opens the main window on the X server for a game of `script`, as
// start-up does, and runs body(host, engine, form, widget) with it; the
// window's hooks, the host and the current folder are put back afterwards.
template <class Body>
void withMainWindow(const std::string& script, Body body) {
    GameFolder game;
    ASSERT_TRUE(game.writeGame(script));
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(game.path());
    std::unique_ptr<plat::Host> host = makeX11Host();
    if (QGuiApplication::platformName() == "xcb") {
        Script e(*host);
        std::unique_ptr<TForm1> form = createMainForm(e);
        QWidget* widget = nullptr;
        EXPECT_TRUE(e.archiveOpened);
        EXPECT_TRUE(FormCreate(*form));
        if (!testing::Test::HasFailure()) widget = showExposed(*host, form->window);
        EXPECT_NE(widget, nullptr);
        if (widget) body(*host, e, *form, widget);
        unhook(*host, form->window);
    } else {
        ADD_FAILURE() << "run this test under xvfb-run with QT_QPA_PLATFORM=xcb";
    }
    host.reset();
    std::filesystem::current_path(saved);
}

}  // namespace mt
