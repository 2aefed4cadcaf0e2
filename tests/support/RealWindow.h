// Helpers of the tests that drive the player's real Qt windows (under
// xvfb-run on the xcb platform): waiting in real time for the window system,
// and finding the window that is shown. Header-only: these tests link Qt
// Widgets, the support library does not.
#pragma once

#include "platform/Host.h"
#include "platform/Window.h"

#include <QApplication>
#include <QWidget>

#include <chrono>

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

}  // namespace mt
