// The viewer's input, the can-resize rule on the player's resizing, and the
// host's changes to the viewer: caption, scroll bars, size, shown or hidden.
#include "platform/qt/QtViewerWindow.h"

#include "platform/qt/QtHostClass.h"

#include <QStyle>

#include <algorithm>
#include <functional>

namespace plat {

ViewerCanvas::ViewerCanvas(ViewerArea& area, Window& w) : QWidget(nullptr), area_(area), window_(w) {
    setMouseTracking(true);
}
void ViewerCanvas::mousePressEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }
void ViewerCanvas::mouseReleaseEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }
void ViewerCanvas::mouseDoubleClickEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }
void ViewerCanvas::mouseMoveEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }

void ViewerArea::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // Qt cannot refuse a size before it happens; the can-resize rule is
    // applied to sizes the player made, and the window is sized again to
    // what it allows. The rule sees the window's size from before the
    // resize, as a can-resize handler does.
    if (host_.engineResizing || e->size() == requested || !window_.onCanResize) {
        window_.setClientSizeFromHost(e->size().width(), e->size().height());
        return;
    }
    const int bw = window_.borderWidth(), bh = window_.borderHeight();
    int nw = e->size().width() + bw, nh = e->size().height() + bh;
    const std::function<void(int&, int&)> canResize = window_.onCanResize;
    judging = true;
    canResize(nw, nh);
    judging = false;
    const QSize allowed(std::max(1, nw - bw), std::max(1, nh - bh));
    if (allowed != e->size()) {
        requested = allowed;
        host_.engineResizing = true;
        resize(allowed);
        host_.engineResizing = false;
    }
    window_.setClientSizeFromHost(allowed.width(), allowed.height());
}

void QtHost::applyViewer(Window& w) {
    auto* area = static_cast<ViewerArea*>(widgetOf(w.id()));
    if (!area) return;
    area->setWindowTitle(toQt(w.caption()));
    const Qt::ScrollBarPolicy policy = w.autoScroll() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    area->setHorizontalScrollBarPolicy(policy);
    area->setVerticalScrollBarPolicy(policy);
    const Picture& picture = w.canvas();
    const QSize pictureSize(std::max(0, picture.width()), std::max(0, picture.height()));
    // Sizes that follow from the engine's changes are not the player's:
    // the can-resize rule is not asked about them.
    const bool wasResizing = engineResizing;
    engineResizing = true;
    if (area->canvas->size() != pictureSize) area->canvas->setFixedSize(pictureSize);
    // Never larger than the picture plus room for the scroll bars.
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    area->setMaximumSize(std::max(1, pictureSize.width() + bar), std::max(1, pictureSize.height() + bar));
    const QSize client(std::max(1, w.clientWidth()), std::max(1, w.clientHeight()));
    // Every size the engine sets is applied, also one it asked for before
    // and the player changed since.
    if (area->size() != client && !area->judging) {
        area->requested = client;
        area->resize(client);
    }
    engineResizing = wasResizing;
    area->canvas->update();
    if (w.visible() && !area->isVisible()) {
        area->show();
    } else if (!w.visible() && area->isVisible()) {
        area->hide();
    }
}

}  // namespace plat
