// The display settings, the system metrics and the pointer of the desktop
// host.
#include "platform/qt/QtDisplay.h"

#include "platform/qt/QtHostClass.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

namespace plat {

namespace {

// The real display is never switched: full screen is the window's job. The
// display reports the screen and accepts every change.
class QtDisplay : public DisplaySettings {
public:
    bool enumSettings(int index, DevMode& out) override {
        const DevMode current = screenMode();
        if (index == ENUM_CURRENT_SETTINGS || index == 0) {
            out = current;
            return true;
        }
        if (index == 1) {
            out = DevMode{800, 600, current.bitsPerPixel, current.frequency};
            return true;
        }
        return false;
    }
    int change(const DevMode&, unsigned) override { return DISP_CHANGE_SUCCESSFUL; }
    int platformId() override { return VER_PLATFORM_WIN32_NT; }

    static DevMode screenMode() {
        QScreen* s = QGuiApplication::primaryScreen();
        if (!s) return DevMode{800, 600, 32, 60};
        const QSize size = s->size();
        return DevMode{size.width(), size.height(), s->depth(), static_cast<int>(s->refreshRate() + 0.5)};
    }
};

}  // namespace

std::unique_ptr<DisplaySettings> makeQtDisplay() { return std::make_unique<QtDisplay>(); }

DevMode qtScreenMode() { return QtDisplay::screenMode(); }

// Where the pointer is outside the main window: farther out than any point
// of any screen, so that it lies outside every region a game can define
// (the X server's coordinates are 16-bit), and not -1, which the region
// rules read as "no pointer".
constexpr int kPointerOutside = -100000;

void QtHost::getCursorPos(int& x, int& y) {
    if (!game_) {
        const QPoint g = QCursor::pos();
        x = g.x();
        y = g.y();
        return;
    }
    if (!pointerKnown_) {
        // Once, when nothing has been seen yet: a round trip to the X server.
        const QPoint local = game_->mapFromGlobal(QCursor::pos());
        if (game_->isVisible() && game_->rect().contains(local))
            pointerAt(QPointF(local));
        else
            pointerLeft();
    }
    const QPoint client = pointerInside_ ? game_->clientOf(game_, pointerLocal_) : QPoint(kPointerOutside, kPointerOutside);
    const QPoint s = engineScreenOf(client);
    x = s.x();
    y = s.y();
}

void QtHost::setCursorPos(int x, int y) {
    if (!game_) {
        QCursor::setPos(x, y);
        return;
    }
    int dx = 0, dy = 0;
    clientOffset(dx, dy);
    // Works on X11; Wayland does not let programs move the pointer.
    const QPoint widget = game_->widgetOf(QPoint(x - dx, y - dy));
    QCursor::setPos(game_->mapToGlobal(widget));
    if (game_->isVisible() && game_->rect().contains(widget))
        pointerAt(QPointF(widget));
    else
        pointerLeft();
}

int QtHost::systemMetric(int index) {
    switch (index) {
    case SM_CXSCREEN: return QtDisplay::screenMode().width;
    case SM_CYSCREEN: return QtDisplay::screenMode().height;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kFrameWidth;
    case SM_CYMENU: return kMenuHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    default: return 0;
    }
}

int QtHost::colourDepth() { return QtDisplay::screenMode().bitsPerPixel; }

}  // namespace plat
