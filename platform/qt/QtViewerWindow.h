// The picture viewer's widgets: a resizable window that scrolls its picture.
#pragma once

#include "platform/qt/QtConvert.h"
#include "platform/qt/QtInput.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

namespace plat {

class ViewerArea;

// The picture inside the viewer.
class ViewerCanvas : public QWidget {
public:
    ViewerCanvas(ViewerArea& area, Window& w);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QImage img = imageOf(window_.canvas());
        if (!img.isNull()) p.drawImage(0, 0, img);
    }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    ViewerArea& area_;
    Window& window_;
};

// The picture viewer: a resizable window that scrolls its picture.
class ViewerArea : public QScrollArea, public InputSink {
public:
    ViewerArea(QtHost& host, Window& w) : QScrollArea(nullptr), InputSink(host, w), canvas(new ViewerCanvas(*this, w)) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setWidget(canvas);
        setBackgroundRole(QPalette::Base);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
        setFocusPolicy(Qt::StrongFocus);
    }
    QPoint clientOf(const QWidget* from, QPointF p) const override {
        return from->mapTo(this, p.toPoint());
    }
    void forwardMouse(const QWidget* from, QMouseEvent* e) { mouse(from, e); }
    // The white area beside a picture smaller than the window belongs to
    // the viewport: its clicks reach the script as the picture's do.
    void viewportPressed(QMouseEvent* e) { mouse(viewport(), e); }

    ViewerCanvas* canvas;
    QSize requested;  // the client size the engine asked for last
    bool judging = false;  // the can-resize handler runs: its changes size nothing

protected:
    void keyPressEvent(QKeyEvent* e) override { key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { key(e, false); }
    void wheelEvent(QWheelEvent* e) override {
        wheel(this, e);
        QScrollArea::wheelEvent(e);
    }
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        post(WM_CLOSE, 0, 0);
    }
    bool focusNextPrevChild(bool) override { return false; }
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override { viewportPressed(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { viewportPressed(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { viewportPressed(e); }
};

}  // namespace plat
