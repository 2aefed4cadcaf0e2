// The game view's input and the host's changes to it: caption, size, full
// screen, shown or hidden.
#include "platform/qt/QtGameView.h"

#include "platform/qt/QtHostClass.h"

#include <QScreen>
#include <QWindow>

namespace plat {

// The pointer step reads the pointer from these events instead of asking
// the X server 20 times a second.
void GameView::pointerEvent(QMouseEvent* e) {
    host_.pointerAt(e->position());
    mouse(this, e);
}
void GameView::enterEvent(QEnterEvent* e) { host_.pointerAt(e->position()); }
void GameView::leaveEvent(QEvent*) { host_.pointerLeft(); }

void GameView::contextMenuEvent(QContextMenuEvent* e) {
    const QPoint s = host_.engineScreenOf(clientOf(this, e->pos()));
    post(WM_CONTEXTMENU, static_cast<uintptr_t>(window_.id()), makeLParam(s.x(), s.y()));
}
namespace {

void coverScreen(QWidget& v) {
    QWindow* window = v.windowHandle();
    QScreen* screen = v.screen();
    if (!window || !screen) return;
    // Through the native window, so the widget keeps its full-screen state.
    const QRect whole = screen->geometry();
    if (window->geometry() != whole) window->setGeometry(whole);
}

}  // namespace

void QtHost::applyMain(Window& w) {
    GameView& v = *game_;
    v.setWindowTitle(toQt(w.caption()));
    v.setAttribute(Qt::WA_InputMethodEnabled, w.imeEnabled());
    // The form style (stay on top) is left to the desktop: changing window
    // flags would recreate the window, and full screen is on top anyway.
    if (w.borderStyle() == BorderStyle::None) {
        v.setMinimumSize(0, 0);
        v.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (w.visible() && !v.isFullScreen()) v.showFullScreen();
        // Without a window manager (a bare X server) the full-screen state
        // alone does not resize the window: cover the screen explicitly.
        if (w.visible()) coverScreen(v);
    } else {
        if (v.isFullScreen()) v.showNormal();
        const QRect client(w.left() + kFrameWidth, w.top() + kFrameWidth + kMenuHeight, w.clientWidth(), w.clientHeight());
        v.setFixedSize(client.size());
        if (v.geometry() != client) v.setGeometry(client);
    }
    if (w.visible() && !v.isVisible()) {
        if (w.borderStyle() == BorderStyle::None) {
            v.showFullScreen();
            coverScreen(v);
        } else
            v.show();
    } else if (!w.visible() && v.isVisible()) {
        v.hide();
    }
    showAfresh();
    // The window may have moved or changed size under the pointer.
    pointerUnknown();
}

}  // namespace plat
