// The host: everything the engine asks of the desktop. Two implementations:
// QtHost (real windows) and HeadlessHost (virtual clock, replay, trace).
//
// The message queue, the timers, the windows and the trace are the same in
// both and live here; the hosts differ in where input comes from, how time
// passes and how the screen is shown.
#pragma once

#include "platform/files/Json.h"
#include "platform/Win32Types.h"
#include "platform/Window.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// Messages the hosts add for activation (Win32 numbers).
constexpr uint32_t WM_ACTIVATE = 0x0006;     // wParam 1 = window activated, 0 = deactivated
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;  // wParam 1 = application activated, 0 = deactivated

// Display settings (DEVMODE): the fields the engine uses.
struct DevMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int frequency = 0;
};

// EnumDisplaySettings / ChangeDisplaySettings / GetVersionEx. Tests replace
// it with a fake that offers chosen modes and failures.
class DisplaySettings {
public:
    virtual ~DisplaySettings() = default;
    // index >= 0 enumerates the modes; ENUM_CURRENT_SETTINGS reads the current one.
    virtual bool enumSettings(int index, DevMode& out) = 0;
    // DISP_CHANGE_SUCCESSFUL or an error.
    virtual int change(const DevMode& mode, unsigned flags) = 0;
    virtual int platformId() = 0;
};

// A timer posts WM_TIMER (wParam = its id, no window) when due, only while
// some loop takes messages; at most one is pending per timer, as on Win32.
// Taking its WM_TIMER from the queue sets the next due time to now + interval.
class Timer {
public:
    Timer(Host& host, uint32_t intervalMs, bool enabled, std::function<void()> onTick);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    bool enabled() const;
    // Enabling a disabled timer starts its interval from now; enabling one
    // that is already enabled changes nothing (its next tick stays due when
    // it was), as with a VCL timer whose Enabled is set to what it already is.
    void setEnabled(bool on);
    uint32_t interval() const;
    void setInterval(uint32_t ms);
    int id() const { return id_; }
    // A check that says "a tick now would change nothing". While it holds, a
    // host that blocks waiting for input need not wake up for this timer
    // (only input can change the answer while nothing runs). The timer still
    // ticks as usual whenever the program is awake.
    void setQuiet(std::function<bool()> isQuiet);

private:
    Host& host_;
    int id_;
};

class Host {
public:
    Host();
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // ---- clock -------------------------------------------------------
    virtual uint32_t tickCount() = 0;       // GetTickCount, ms
    virtual int64_t calendarSeconds() = 0;  // time(): seeds the random generator
    // Show the window's changes, then sleep to now + ms without taking messages.
    virtual void busyWait(uint32_t ms) = 0;
    // As busyWait, for the steps of a transition before its last: a window
    // may show their drawings together, once a frame of the display, when
    // they come faster than it refreshes.
    virtual void busyWaitPaced(uint32_t ms) { busyWait(ms); }
    // Whether anything sees the window's canvas at a busy wait: a window on
    // the screen does. Where nothing does, a transition draws only where its
    // steps end; a host that looks at busy waits says so.
    virtual bool showsBusyWaits() const { return true; }
    virtual void sleep(uint32_t ms) = 0;    // Sleep
    // A draw on the window inside a scroll loop: show it and pace to 60 frames a second.
    virtual void frame() = 0;
    // Block until a message is pending, a timer is due or the tick count
    // reaches `deadline`, whichever comes first (used by loops that pump
    // messages while waiting for time).
    virtual void waitUntil(uint32_t deadline) = 0;
    // The program waits for the player (an input step or a scroll phase found
    // the queue empty). `block`: the caller has nothing else to do (the main
    // loop); false for a loop that keeps drawing (scroll phases).
    // Headless: applies the next replay line.
    virtual void waitForInput(bool block) = 0;
    // Show the main window's canvas now.
    virtual void flush() = 0;
    // The run loop has finished a command that did not wait (it asks after
    // every one, so that a loop of costly commands is noticed as soon as a
    // loop of cheap ones). A script may loop without ever waiting; the hosts
    // keep such a loop escapable. Desktop: after a moment of work without a
    // wait the window system's events are taken into the queue; true when
    // the queue then holds something, so that the run loop can answer a
    // quit request or Escape. `tokens`: the tokens counted by tokenRead
    // since the host last let time pass or took input.
    virtual bool scriptRunning(uint32_t tokens) { (void)tokens; return false; }
    // The script reads a token (the tokenizer tells every one). Counted
    // until the host next lets time pass or applies input: a host with a
    // token limit ends the run at once when the count reaches it.
    void tokenRead() {
        if (++busyTokens_ >= tokenLimit_) tokenLimitReached();
    }
    uint64_t tokensSinceWait() const { return busyTokens_; }

    // ---- message queue ----------------------------------------------
    // PeekMessage: filter = 0 takes messages of every window and thread
    // messages; otherwise only that window's. [min, max] = 0, 0 takes every
    // kind. Due timers become WM_TIMER when nothing else matches.
    bool peekMessage(Msg& out, WindowId filter, uint32_t min, uint32_t max, unsigned remove);
    void translateMessage(const Msg& m);  // WM_KEYDOWN of a character key posts WM_CHAR
    void dispatchMessage(const Msg& m);   // to the window's handler or the timer's callback
    void postMessage(const Msg& m);
    void postQuitMessage(int code = 0);
    bool hasPendingMessages() const { return !queue_.empty(); }
    // Whether a quit request waits in the queue, and its exit code.
    bool quitPending(int& code) const;

    // Marks a window as needing a repaint: a WM_PAINT for it comes out of the
    // queue when nothing else matches (before timers), as on Win32. The
    // hosts mark a window when it is first shown and when its border changes.
    void invalidate(WindowId id);

    // ---- application activation ---------------------------------------
    // Run when a WM_ACTIVATEAPP is dispatched (wParam 1: activate, 0: deactivate).
    std::function<void()> appActivate;
    std::function<void()> appDeactivate;

    // ---- windows ------------------------------------------------------
    Window& createWindow(WindowKind kind);
    Window* window(WindowId id);
    Window* mainWindow() { return windows_.empty() ? nullptr : windows_.front().get(); }
    // Property changes of a window (called by Window's setters).
    virtual void windowChanged(Window& w) = 0;
    // Window::show(): the window comes to the front and becomes the active
    // window, also when it was visible already (after windowChanged).
    virtual void windowShown(Window&) {}
    // Outer size minus client size of a window (Window::borderWidth/Height).
    // The default follows the metrics: a dialog or sizeable border is
    // 2 x SM_CXDLGFRAME wide and 2 x SM_CXDLGFRAME + SM_CYMENU high.
    virtual void measureBorder(const Window& w, int& width, int& height);

    // ---- pointer, screen, metrics -------------------------------------
    virtual void getCursorPos(int& x, int& y) = 0;  // screen coordinates
    virtual void setCursorPos(int x, int y) = 0;
    virtual int systemMetric(int index) = 0;
    // Where the main window's client area lies on the screen: (left + frame,
    // top + frame + menu) with the dialog border, (left, top) without one.
    void clientOffset(int& dx, int& dy);
    virtual int colourDepth() = 0;                   // planes x bits per pixel
    DisplaySettings& displaySettings() { return *display_; }
    void setDisplaySettings(std::unique_ptr<DisplaySettings> d) { display_ = std::move(d); }

    // ---- modal UI -------------------------------------------------------
    // MessageBox: text and caption in CP932; returns IDOK, IDCANCEL, IDYES or IDNO.
    virtual int messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags) = 0;
    // A modal dialog; edit boxes' texts are written back; returns the modal
    // result of the button that closed it (IDCANCEL when closed otherwise).
    virtual int runModalDialog(DialogSpec& dialog) = 0;
    // Opens a window's popup menu (on WM_CONTEXTMENU with autoPopup on).
    virtual void popupMenu(Window& w, int screenX, int screenY) = 0;

    // ---- trace ----------------------------------------------------------
    // Opens the JSON Lines trace; false when the file cannot be written.
    bool openTrace(const std::string& hostPath);
    bool tracing() const { return trace_ != nullptr; }
    // One line {"t": <tickCount>, "ev": ev, fields...}, flushed at once.
    void traceEvent(const std::string& ev, const JsonFields& fields = {});

    // ---- process exit ---------------------------------------------------
    // The engine registers what every way out must do (the `exit` and `vars`
    // trace lines); exitProcess runs it, then ends the process.
    void setExitHook(std::function<void(int status)> hook) { exitHook_ = std::move(hook); }
    [[noreturn]] void exitProcess(int status);
    // Where the script is, for the time-limit line (the engine registers it).
    void setScriptPlaceHook(std::function<std::string()> hook) { placeHook_ = std::move(hook); }
    std::string scriptPlace() const { return placeHook_ ? placeHook_() : std::string(); }
    // Runs the exit hook once (for the normal return from main).
    void runExitHook(int status);

protected:
    // The script has read tokenLimit_ tokens since the count last started.
    virtual void tokenLimitReached() {}
    // Time passed or input came: the script is not running away.
    void restartTokenCount() { busyTokens_ = 0; }
    uint64_t tokenLimit_ = UINT64_MAX;  // no limit unless the host sets one

    // Hosts move input into the queue here (QtHost: process Qt events;
    // headless: nothing, replay lines are applied in waitForInput).
    virtual void pumpPlatformEvents() {}
    // A window was created (QtHost builds its widgets here).
    virtual void windowCreated(Window&) {}
    // Earliest due time of an enabled timer that is not yet due at `now`;
    // false when there is none (timers already due wait for a peek).
    bool nextTimerDueAfter(uint32_t now, uint32_t& due) const;
    // Sends a message at once (Win32 SendMessage): dispatches without queueing.
    void sendMessage(const Msg& m) { dispatchMessage(m); }
    // Earliest due time of an enabled timer, or false when none is enabled.
    // Timers whose quiet check holds are left out: a blocking wait need not
    // wake up for them.
    bool nextTimerDue(uint32_t& due) const;

    struct TimerState {
        uint32_t interval = 0;
        bool enabled = false;
        uint32_t due = 0;      // a WM_TIMER is pending from this tick count on
        std::function<void()> onTick;
        std::function<bool()> quiet;
        bool alive = false;
    };
    friend class Timer;
    std::vector<TimerState> timers_;
    std::deque<Msg> queue_;
    std::vector<WindowId> paintPending_;
    std::vector<std::unique_ptr<Window>> windows_;
    std::unique_ptr<DisplaySettings> display_;
    std::FILE* trace_ = nullptr;
    std::function<void(int)> exitHook_;
    std::function<std::string()> placeHook_;
    bool exitHookRan_ = false;
    bool quitPosted_ = false;
    uint64_t busyTokens_ = 0;  // tokens read since the count last started
};

}  // namespace plat
