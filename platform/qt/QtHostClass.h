// The desktop host's class, shared by the files of the Qt host: each window
// or concern (game view, viewer, waits, boxes and dialogs, popup menu,
// display and pointer) implements its part in a file of its own.
#pragma once

#include "platform/Host.h"
#include "platform/qt/QtGameView.h"

#include <QApplication>
#include <QDialog>
#include <QPoint>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace plat {

using Clock = std::chrono::steady_clock;

inline constexpr int kFrameWidth = 3;   // SM_CXDLGFRAME
inline constexpr int kMenuHeight = 19;  // SM_CYMENU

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

}  // namespace plat
