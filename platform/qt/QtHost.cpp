// The desktop host on Qt 6 Widgets.
//
// Qt input events for the program's windows become queued Win32-style
// messages; nothing of the engine runs inside Qt's event handlers except
// through dispatchMessage, called by the engine's own loops. Qt events are
// processed only while the engine takes or waits for messages (and inside
// message boxes, the name dialog and the popup menu), so transitions, which
// take no messages, see no input either.
//
// The host class itself (QtHostClass.h) is made here and keeps the
// program's windows; its other parts are in the file of their window or
// concern: QtWaits (time, waiting, showing the drawing), QtGameView,
// QtViewerWindow, QtDialogs (message boxes and the modal dialog),
// QtPopupMenu and QtDisplay (display settings, metrics, the pointer).
#include "platform/qt/QtHost.h"

#include "platform/files/SessionBus.h"
#include "platform/files/UserFolders.h"
#include "platform/fonts/FontMap.h"
#include "platform/qt/QtDisplay.h"
#include "platform/qt/QtHostClass.h"
#include "platform/qt/QtViewerWindow.h"

#include <QGuiApplication>
#include <QWindow>

namespace plat {

QtHost::QtHost(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
    startLoadingFonts();
    QApplication::setApplicationDisplayName(QStringLiteral("Morvith"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QLatin1String(kApplicationName));
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
    setDisplaySettings(makeQtDisplay());
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
    QObject::connect(app_.get(), &QGuiApplication::applicationStateChanged, [this](Qt::ApplicationState s) {
        const bool active = s == Qt::ApplicationActive;
        if (active == appActive_) return;
        appActive_ = active;
        postMessage(Msg{mainId(), WM_ACTIVATEAPP, active ? 1u : 0u, 0, tickCount()});
    });
    QObject::connect(app_.get(), &QGuiApplication::focusWindowChanged, [this](QWindow*) { activationChanged(); });
}

void QtHost::activationChanged() {
    QWidget* active = QApplication::activeWindow();
    if (!active) return;
    WindowId now = kNoWindow;
    if (dialog_ && active == dialog_) {
        now = kDialogActive;
    } else {
        for (size_t i = 0; i < widgets_.size(); ++i)
            if (widgets_[i].get() == active) now = static_cast<WindowId>(i) + 1;
        if (now == kNoWindow) return;
    }
    activateForm(now);
}

// The window system tells of the focus a click gives only after the click
// itself; the form must hear of its activation first, so that its handler
// (the main window's pointer step) runs before the press is taken.
void QtHost::pressedIn(WindowId form) {
    if (activeForm_ != kDialogActive) activateForm(form);
}

void QtHost::activateForm(WindowId now) {
    if (now == activeForm_) return;
    const WindowId old = activeForm_;
    activeForm_ = now;
    if (old > 0) postMessage(Msg{old, WM_ACTIVATE, 0, 0, tickCount()});
    if (now > 0) postMessage(Msg{now, WM_ACTIVATE, 1, 0, tickCount()});
}

QtHost::~QtHost() {
    waitForFonts();
    widgets_.clear();
    game_ = nullptr;
}

std::unique_ptr<Host> makeQtHost(int& argc, char** argv) {
    avoidSessionBusLaunch();
    return std::make_unique<QtHost>(argc, argv);
}

void QtHost::windowCreated(Window& w) {
    std::unique_ptr<QWidget> widget;
    if (w.kind() == WindowKind::Main && !game_) {
        auto view = std::make_unique<GameView>(*this, w);
        game_ = view.get();
        widget = std::move(view);
    } else {
        widget = std::make_unique<ViewerArea>(*this, w);
    }
    const size_t index = static_cast<size_t>(w.id()) - 1;
    if (widgets_.size() <= index) widgets_.resize(index + 1);
    widgets_[index] = std::move(widget);
}

QWidget* QtHost::widgetOf(WindowId id) {
    if (id <= 0 || static_cast<size_t>(id) > widgets_.size()) return nullptr;
    return widgets_[static_cast<size_t>(id) - 1].get();
}
void QtHost::windowChanged(Window& w) {
    if (game_ && mainWindow() == &w)
        applyMain(w);
    else
        applyViewer(w);
}

void QtHost::windowShown(Window& w) {
    QWidget* widget = widgetOf(w.id());
    if (!widget || !widget->isVisible()) return;
    widget->raise();
    widget->activateWindow();
}

}  // namespace plat
