// The main window's widget: the game screen, 1:1 in a window, scaled with
// black bars in full screen.
#pragma once

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtInput.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace plat {

// The main window: the game screen, 1:1 in a window, scaled with black bars
// in full screen.
class GameView : public QWidget, public InputSink {
public:
    GameView(QtHost& host, Window& w) : QWidget(nullptr), InputSink(host, w) {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_InputMethodEnabled, w.imeEnabled());
    }

    // The area the 800 x 600 screen covers.
    QRect target() const {
        const int cw = screenWidth(), ch = screenHeight();
        if (!isFullScreen()) return QRect(0, 0, cw, ch);
        const int w = width(), h = height();
        int tw = w, th = w * ch / cw;
        if (th > h) {
            th = h;
            tw = h * cw / ch;
        }
        return QRect((w - tw) / 2, (h - th) / 2, tw, th);
    }
    QPoint clientOf(const QWidget* from, QPointF p) const override {
        const QPointF local = from == this ? p : QPointF(mapFrom(from, p.toPoint()));
        const QRect t = target();
        const int cw = screenWidth(), ch = screenHeight();
        if (t.width() == cw && t.height() == ch) return QPoint(int(std::floor(local.x())) - t.x(), int(std::floor(local.y())) - t.y());
        return QPoint(int(std::floor((local.x() - t.x()) * cw / t.width())), int(std::floor((local.y() - t.y()) * ch / t.height())));
    }
    // The widget area that shows a rectangle of the screen (a pixel more
    // around it when scaled).
    QRect widgetRect(const QRect& client) const {
        const QRect t = target();
        const int cw = screenWidth(), ch = screenHeight();
        if (t.width() == cw && t.height() == ch) return client.translated(t.topLeft());
        const QPoint a = widgetOf(client.topLeft()), b = widgetOf(client.bottomRight() + QPoint(1, 1));
        return QRect(a, b).adjusted(-1, -1, 1, 1);
    }
    QPoint widgetOf(QPoint client) const {
        const QRect t = target();
        const int cw = screenWidth(), ch = screenHeight();
        return QPoint(t.x() + client.x() * t.width() / cw, t.y() + client.y() * t.height() / ch);
    }

    // What the window shows is the canvas: the host asks for the areas the
    // engine drew to be painted again when the engine shows its drawing, and
    // the engine does not draw while Qt paints.
    const Picture& screen() const { return window_.canvas(); }
    // Its size for the scaling sums (never 0).
    int screenWidth() const { return std::max(1, screen().width()); }
    int screenHeight() const { return std::max(1, screen().height()); }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect t = target();
        const QImage img = imageOf(screen());
        if (t != rect() || img.isNull()) p.fillRect(e->rect(), Qt::black);
        if (img.isNull()) return;
        if (t.size() == img.size()) {
            // Each changed area on its own: two strips far apart are not the
            // screen between them.
            for (const QRect& r : e->region()) {
                const QRect part = r & t;
                p.drawImage(part.topLeft(), img, part.translated(-t.topLeft()));
            }
            return;
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(t, img);
    }
    void mousePressEvent(QMouseEvent* e) override { pointerEvent(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { pointerEvent(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { pointerEvent(e); }
    void mouseMoveEvent(QMouseEvent* e) override { pointerEvent(e); }
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override { wheel(this, e); }
    void keyPressEvent(QKeyEvent* e) override { key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e, false); }
    void contextMenuEvent(QContextMenuEvent* e) override;
    void pointerEvent(QMouseEvent* e);
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        post(WM_CLOSE, 0, 0);
    }
    // Tab is a key for the program, not a move of the keyboard focus.
    bool focusNextPrevChild(bool) override { return false; }
};

}  // namespace plat
