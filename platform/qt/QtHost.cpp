// The desktop host on Qt 6 Widgets.
//
// Qt input events for the program's windows become queued Win32-style
// messages; nothing of the engine runs inside Qt's event handlers except
// through dispatchMessage, called by the engine's own loops. Qt events are
// processed only while the engine takes or waits for messages (and inside
// message boxes, the name dialog and the popup menu), so transitions, which
// take no messages, see no input either.
#include "platform/qt/QtHost.h"

#include "platform/Codepage.h"
#include "platform/Replay.h"
#include "platform/FontMap.h"
#include "platform/qt/QtFont.h"
#include "platform/LargeBlocks.h"
#include "platform/SessionBus.h"
#include "platform/UserFolders.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kFrame = std::chrono::milliseconds(16);
// A script that has run this long without waiting gets the window system's
// events handled, so that the close box and Escape still reach the player's
// exit question.
constexpr auto kBusyMoment = std::chrono::milliseconds(250);
// A wait at least this long gives the pictures kept for reuse but one back
// to the system (a transition's steps are shorter).
constexpr int kLongWaitMs = 100;
constexpr int kFrameWidth = 3;   // SM_CXDLGFRAME
constexpr int kMenuHeight = 19;  // SM_CYMENU

QString toQt(const std::string& cp932) { return QString::fromStdString(cp932ToUtf8(cp932)); }

// Unicode text to CP932; a character the code page lacks becomes '?', as a
// Windows edit box would give it to an ANSI program.
std::string fromQt(const QString& text) {
    std::string out;
    for (char32_t c : text.toUcs4()) {
        std::string bytes;
        if (utf8ToCp932(QString::fromUcs4(&c, 1).toStdString(), bytes))
            out += bytes;
        else
            out += '?';
    }
    return out;
}

// The longest start of `text` whose CP932 form has at most maxBytes bytes.
QString limitBytes(const QString& text, int maxBytes) {
    if (maxBytes <= 0) return text;
    QString kept;
    int bytes = 0;
    for (char32_t c : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        const int n = static_cast<int>(fromQt(ch).size());
        if (bytes + n > maxBytes) break;
        bytes += n;
        kept += ch;
    }
    return kept;
}

unsigned vkOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<unsigned>(qtKey);  // same codes as VK 'A'..'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<unsigned>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
    }
}

uintptr_t mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uintptr_t k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// The message of a button event; 0 for buttons the program ignores.
uint32_t buttonMessage(Qt::MouseButton b, QEvent::Type type) {
    const int kind = type == QEvent::MouseButtonPress ? 0 : type == QEvent::MouseButtonRelease ? 1 : 2;
    switch (b) {
    case Qt::LeftButton: return WM_LBUTTONDOWN + kind;
    case Qt::RightButton: return WM_RBUTTONDOWN + kind;
    case Qt::MiddleButton: return WM_MBUTTONDOWN + kind;
    default: return 0;
    }
}

// A picture's pixels as a QImage without copying (valid while the picture
// is not drawn on).
QImage imageOf(const Picture& p) {
    const PixelBuffer* px = p.pixelData();
    if (p.empty() || !px) return QImage();
    return QImage(reinterpret_cast<const uchar*>(px->data()), p.width(), p.height(), p.width() * 4,
                  QImage::Format_RGB32);
}

}  // namespace

class QtHost;

// What every window of the program does with Qt input: turn it into messages.
class InputSink {
public:
    InputSink(QtHost& host, Window& w) : host_(host), window_(w) {}
    virtual ~InputSink() = default;

protected:
    // Client coordinates of the program's window for a point of `from`.
    virtual QPoint clientOf(const QWidget* from, QPointF p) const = 0;
    void mouse(const QWidget* from, QMouseEvent* e);
    void wheel(const QWidget* from, QWheelEvent* e);
    void key(QKeyEvent* e, bool down);
    void post(uint32_t message, uintptr_t wParam, intptr_t lParam);

    QtHost& host_;
    Window& window_;
};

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

ViewerCanvas::ViewerCanvas(ViewerArea& area, Window& w) : QWidget(nullptr), area_(area), window_(w) {
    setMouseTracking(true);
}
void ViewerCanvas::mousePressEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }
void ViewerCanvas::mouseReleaseEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }
void ViewerCanvas::mouseDoubleClickEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }
void ViewerCanvas::mouseMoveEvent(QMouseEvent* e) { area_.forwardMouse(this, e); }

class QtHost : public Host {
public:
    QtHost(int& argc, char** argv);
    ~QtHost() override;

    uint32_t tickCount() override;
    int64_t calendarSeconds() override;
    void busyWait(uint32_t ms) override;
    void busyWaitPaced(uint32_t ms) override;
    void sleep(uint32_t ms) override;
    void frame() override;
    void waitUntil(uint32_t deadline) override;
    void waitForInput(bool block) override;
    void flush() override { show(true); }
    bool scriptRunning(uint32_t tokens) override;

    void windowChanged(Window& w) override;
    void windowShown(Window& w) override;
    void getCursorPos(int& x, int& y) override;
    void setCursorPos(int x, int y) override;
    int systemMetric(int index) override;
    int colourDepth() override;

    int messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags) override;
    int runModalDialog(DialogSpec& dialog) override;
    void popupMenu(Window& w, int screenX, int screenY) override;

    void postFromQt(const Msg& m) { postMessage(m); }
    // Engine screen coordinates of a client point of the main window.
    QPoint engineScreenOf(QPoint client) {
        int dx = 0, dy = 0;
        clientOffset(dx, dy);
        return QPoint(client.x() + dx, client.y() + dy);
    }
    WindowId mainId() {
        Window* m = mainWindow();
        return m ? m->id() : kNoWindow;
    }
    bool engineResizing = false;  // the host itself is resizing a window

    // The pointer over the main window (widget coordinates), from its own
    // pointer events.
    void pointerAt(QPointF local) {
        pointerLocal_ = local;
        pointerInside_ = pointerKnown_ = true;
    }
    void pointerLeft() {
        pointerInside_ = false;
        pointerKnown_ = true;
    }
    // After a modal window or menu the pointer may be anywhere: ask once.
    void pointerUnknown() { pointerKnown_ = false; }
    // A button pressed in a form that is not the active one.
    void pressedIn(WindowId form);

protected:
    void pumpPlatformEvents() override;
    void windowCreated(Window& w) override;

private:
    // Shows the main window's canvas when it changed: at once (repaint) or
    // at the next event processing (update).
    void show(bool now);
    void showAfresh() {
        show(false);
        if (game_) game_->update();
    }
    void blockFor(int ms);  // processes Qt events, waiting at most ms (< 0: until one arrives)
    void setWindowIconOnce();
    QWidget* widgetOf(WindowId id);
    void applyMain(Window& w);
    void applyViewer(Window& w);

    std::unique_ptr<QApplication> app_;
    std::vector<std::unique_ptr<QWidget>> widgets_;  // by window id - 1
    GameView* game_ = nullptr;
    QTimer wake_;
    Clock::time_point lastFrame_{};
    Clock::time_point lastShown_{};  // when show() last found something drawn
    Clock::time_point lastEvents_ = Clock::now();  // when Qt's events were last processed
    uint64_t shownVersion_ = 0;  // the canvas version last shown
    QPointF pointerLocal_;
    bool pointerInside_ = false, pointerKnown_ = false;
    bool appActive_ = false;
    bool iconSet_ = false;

    // The program's forms keep their own idea of the active one: the main
    // window, the viewer or the name dialog. Message boxes, menus and other
    // programs do not change it, as a system message box or a switch to
    // another program left a form's activation alone.
    void activationChanged();
    void activateForm(WindowId now);
    static constexpr WindowId kDialogActive = -1;
    WindowId activeForm_ = kNoWindow;
    QDialog* dialog_ = nullptr;  // the modal dialog while it is open
};

// ---- input -------------------------------------------------------------------------

void InputSink::post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    host_.postFromQt(Msg{window_.id(), message, wParam, lParam, host_.tickCount()});
}

void InputSink::mouse(const QWidget* from, QMouseEvent* e) {
    const QPoint c = clientOf(from, e->position());
    const uintptr_t keys = mouseKeys(e->buttons(), e->modifiers());
    if (e->type() == QEvent::MouseMove) {
        post(WM_MOUSEMOVE, keys, makeLParam(c.x(), c.y()));
        return;
    }
    // A window class with double clicks: the second press of a double click
    // is a WM_xBUTTONDBLCLK, not a press.
    const uint32_t m = buttonMessage(e->button(), e->type());
    if (!m) return;
    if (e->type() != QEvent::MouseButtonRelease) host_.pressedIn(window_.id());
    post(m, keys, makeLParam(c.x(), c.y()));
}

void InputSink::wheel(const QWidget*, QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    const QPoint g = e->globalPosition().toPoint();
    const uintptr_t w = (static_cast<uintptr_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16) |
                        mouseKeys(e->buttons(), e->modifiers());
    post(WM_MOUSEWHEEL, w, makeLParam(g.x(), g.y()));
}

void InputSink::key(QKeyEvent* e, bool down) {
    // Held keys repeat presses only, as on Windows.
    if (!down && e->isAutoRepeat()) return;
    const unsigned vk = vkOf(e->key());
    if (!vk) return;
    const intptr_t l = down ? (e->isAutoRepeat() ? 0x40000001 : 1) : static_cast<intptr_t>(0xC0000001u);
    post(down ? WM_KEYDOWN : WM_KEYUP, vk, l);
}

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

// ---- the host ------------------------------------------------------------------------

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

QtHost::QtHost(int& argc, char** argv) : app_(std::make_unique<QApplication>(argc, argv)) {
    startLoadingFonts();
    QApplication::setApplicationDisplayName(QStringLiteral("Morvith"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QLatin1String(kApplicationName));
    QGuiApplication::setDesktopFileName(QLatin1String(kDesktopId));
    setDisplaySettings(std::make_unique<QtDisplay>());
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

uint32_t QtHost::tickCount() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

int64_t QtHost::calendarSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void QtHost::show(bool now) {
    Window* main = mainWindow();
    if (!game_ || !main) return;
    Picture& canvas = main->canvas();
    if (canvas.version() == shownVersion_) return;  // nothing drawn since
    shownVersion_ = canvas.version();
    lastShown_ = Clock::now();
    // Only what was drawn since the last showing is painted again.
    QRegion changed;
    if (canvas.empty()) {
        changed = game_->rect();
    } else {
        for (const Rect& r : canvas.takeChangedAreas())
            changed += game_->widgetRect(QRect(r.left, r.top, r.width(), r.height()));
    }
    if (!game_->isVisible() || changed.isEmpty()) return;
    if (now)
        game_->repaint(changed);
    else
        game_->update(changed);
}

void QtHost::busyWait(uint32_t ms) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    show(true);
    std::this_thread::sleep_until(end);
}

// A step that comes less than a frame after the last showing leaves its
// drawing for the next frame, shown within this wait when the frame starts
// before it ends, else at a later step's wait (the last step's wait shows
// at once). A transition with a step every 2 or 6 ms is then painted 60
// times a second instead of 500 or 170: the screen could not show more,
// and every painting costs the X server a copy.
void QtHost::busyWaitPaced(uint32_t ms) {
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + std::chrono::milliseconds(ms);
    const Clock::time_point nextFrame = lastShown_ + kFrame;
    if (start >= nextFrame) {
        show(true);
    } else if (end >= nextFrame) {
        std::this_thread::sleep_until(nextFrame);
        show(true);
    }
    std::this_thread::sleep_until(end);
}

void QtHost::sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void QtHost::frame() {
    show(true);
    const Clock::time_point now = Clock::now();
    Clock::time_point next = lastFrame_ + kFrame;
    if (now >= next) {
        // Late (or the first frame of a loop): start pacing from here.
        lastFrame_ = now;
        return;
    }
    std::this_thread::sleep_until(next);
    lastFrame_ = next;
}

void QtHost::pumpPlatformEvents() {
    show(false);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = Clock::now();
}

// The installed icon, for window managers that do not look it up through
// the desktop entry; nothing when the player runs from its build folder.
// Finding it reads the icon theme's folders, which would delay the first
// page by several milliseconds: it is set when the game first waits.
void QtHost::setWindowIconOnce() {
    if (iconSet_) return;
    iconSet_ = true;
    QApplication::setWindowIcon(QIcon::fromTheme(QLatin1String(kDesktopId)));
}

void QtHost::blockFor(int ms) {
    show(true);
    if (ms < 0 || ms >= kLongWaitMs) {
        // One block stays, for the next picture the player clicks to: on a
        // virtual machine whose host takes back the memory a guest frees,
        // a fresh block of a screen's size costs 5 to 10 ms to touch, and
        // the click would wait for it.
        releaseSpareBlocks(1);
        setWindowIconOnce();
    }
    if (ms >= 0) wake_.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
    lastEvents_ = Clock::now();
}

bool QtHost::scriptRunning(uint32_t) {
    if (Clock::now() - lastEvents_ < kBusyMoment) return false;
    pumpPlatformEvents();
    return hasPendingMessages();
}

// The waits are called when the caller found nothing it takes: they block
// until new input arrives (or the time is up), whatever else is queued.
void QtHost::waitUntil(uint32_t deadline) {
    const size_t queued = queue_.size();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = Clock::now();
    if (queue_.size() != queued) return;
    const uint32_t now = tickCount();
    int32_t left = static_cast<int32_t>(deadline - now);
    uint32_t due = 0;
    if (nextTimerDue(due)) left = std::min(left, static_cast<int32_t>(due - now));
    if (left <= 0) return;
    blockFor(left);
}

void QtHost::waitForInput(bool block) {
    const size_t queued = queue_.size();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    lastEvents_ = Clock::now();
    if (!block || queue_.size() != queued) return;
    const uint32_t now = tickCount();
    uint32_t due = 0;
    if (!nextTimerDue(due)) {
        blockFor(-1);
        return;
    }
    const int32_t left = static_cast<int32_t>(due - now);
    if (left > 0) blockFor(left);
}

// ---- windows -----------------------------------------------------------------------------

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

// ---- pointer and metrics --------------------------------------------------------------------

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

// ---- modal UI --------------------------------------------------------------------------------

int QtHost::messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (flags & 0xF0) {
    case MB_ICONERROR: icon = QMessageBox::Critical; break;
    case MB_ICONQUESTION: icon = QMessageBox::Question; break;
    case MB_ICONWARNING: icon = QMessageBox::Warning; break;
    case MB_ICONINFORMATION: icon = QMessageBox::Information; break;
    default: break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    int fallback = IDOK;  // closed another way
    switch (flags & 0x0F) {
    case MB_OKCANCEL:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        fallback = IDCANCEL;
        break;
    case MB_YESNO:
        buttons = QMessageBox::Yes | QMessageBox::No;
        fallback = IDNO;
        break;
    default: break;
    }
    QWidget* parent = widgetOf(owner);
    if (parent && !parent->isVisible()) parent = nullptr;
    QMessageBox box(icon, toQt(caption), toQt(text), buttons, parent);
    box.setWindowModality(Qt::ApplicationModal);
    show(true);
    int answer = fallback;
    const int result = box.exec();
    pointerUnknown();
    switch (result) {
    case QMessageBox::Ok: answer = IDOK; break;
    case QMessageBox::Cancel: answer = IDCANCEL; break;
    case QMessageBox::Yes: answer = IDYES; break;
    case QMessageBox::No: answer = IDNO; break;
    default: break;
    }
    traceEvent("box", {{"caption", cp932ToUtf8(caption)}, {"text", cp932ToUtf8(text)}, {"answer", answerName(answer)}});
    return answer;
}

int QtHost::runModalDialog(DialogSpec& spec) {
    QWidget* parent = game_ && game_->isVisible() ? game_ : nullptr;
    // A dialog border with a caption and no close box.
    QDialog dlg(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dlg.setWindowTitle(toQt(spec.caption));
    dlg.setFont(qtFontFor(spec.font));
    dlg.setFixedSize(std::max(1, spec.clientWidth), std::max(1, spec.clientHeight));
    dlg.move(spec.left + kFrameWidth, spec.top + kFrameWidth + kMenuHeight);

    std::vector<std::pair<DialogControl*, QLineEdit*>> edits;
    for (DialogControl& c : spec.controls) {
        const QRect r(c.left, c.top, c.width, c.height);
        switch (c.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(toQt(c.text), &dlg);
            label->setGeometry(r);
            Qt::Alignment a = c.align == TextAlign::Right    ? Qt::AlignRight
                              : c.align == TextAlign::Centre ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
            a |= c.layout == TextLayout::Bottom ? Qt::AlignBottom : c.layout == TextLayout::Centre ? Qt::AlignVCenter : Qt::AlignTop;
            label->setAlignment(a);
            break;
        }
        case ControlKind::Edit: {
            auto* edit = new QLineEdit(toQt(c.text), &dlg);
            edit->setGeometry(r);
            const int limit = c.maxLength;
            if (limit > 0) {
                // The limit counts CP932 bytes, the text's size in the game's own encoding.
                QObject::connect(edit, &QLineEdit::textChanged, edit, [edit, limit](const QString& text) {
                    const QString kept = limitBytes(text, limit);
                    if (kept != text) edit->setText(kept);
                });
            }
            edits.emplace_back(&c, edit);
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(toQt(c.text), &dlg);
            button->setGeometry(r);
            button->setAutoDefault(false);
            const int result = c.modalResult;
            if (result != 0) QObject::connect(button, &QPushButton::clicked, &dlg, [&dlg, result] { dlg.done(result); });
            break;
        }
        }
    }
    if (!edits.empty()) edits.front().second->setFocus();
    show(true);
    dialog_ = &dlg;
    const int r = dlg.exec();
    dialog_ = nullptr;
    pointerUnknown();
    Json fields = Json::array();
    for (auto& [control, edit] : edits) {
        control->text = fromQt(edit->text());
        fields.arr.emplace_back(cp932ToUtf8(control->text));
    }
    const int result = r > 0 ? r : IDCANCEL;
    traceEvent("dialog", {{"caption", cp932ToUtf8(spec.caption)}, {"fields", fields}, {"answer", answerName(result)}});
    return result;
}

void QtHost::popupMenu(Window& w, int screenX, int screenY) {
    if (w.menu.onPopup) {
        const std::function<void()> onPopup = w.menu.onPopup;
        onPopup();
    }
    QWidget* parent = widgetOf(w.id());
    QMenu menu(parent);
    std::vector<QAction*> actions;
    for (const MenuItem& item : w.menu.items) {
        QAction* a = menu.addAction(toQt(item.caption));
        a->setEnabled(item.enabled);
        a->setCheckable(item.checked);
        a->setChecked(item.checked);
        actions.push_back(a);
    }
    QPoint at = QCursor::pos();
    if (game_ && parent == game_) {
        int dx = 0, dy = 0;
        clientOffset(dx, dy);
        at = game_->mapToGlobal(game_->widgetOf(QPoint(screenX - dx, screenY - dy)));
    }
    show(true);
    QAction* chosen = menu.exec(at);
    pointerUnknown();
    if (!chosen) return;
    for (size_t i = 0; i < actions.size() && i < w.menu.items.size(); ++i) {
        if (actions[i] != chosen) continue;
        const std::function<void()> onClick = w.menu.items[i].onClick;
        if (onClick) onClick();
        return;
    }
}

}  // namespace plat
