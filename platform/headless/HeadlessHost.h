// The headless host: no display, a virtual clock and scripted input from a
// replay. Busy waits, sleeps and frames jump the clock to their end; the
// player's input comes from the replay whenever the program waits for it;
// message boxes, the name dialog and the popup menu are answered from the
// replay too. Everything it does is repeatable: the same program and replay
// give the same trace and the same screenshots, byte for byte.
#pragma once

#include "platform/Host.h"
#include "platform/headless/Replay.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct HeadlessOptions {
    // The desktop the program sees.
    int desktopWidth = 1024;
    int desktopHeight = 768;
    int desktopBits = 32;
    int desktopFrequency = 60;
    int frameWidth = 3;   // SM_CXDLGFRAME (and SM_CYDLGFRAME)
    int menuHeight = 19;  // SM_CYMENU
    // The clock: the tick count starts here, and time() is calendarBase plus
    // the seconds since then.
    uint32_t startTick = 0;
    int64_t calendarBase = 1000000000;
    // Virtual milliseconds after which the run ends with `timeout`, status 4.
    uint32_t maxMs = 600000;
    // A script that loops without ever waiting never moves the virtual
    // clock. When it has read this many tokens while the clock stood still
    // and no replay line was applied, the run ends at once, as taken to have
    // run until maxMs: `timeout` (saying where the script is), status 4.
    uint64_t maxTokens = 2000000;
    Replay replay;
    std::string shotsDir;  // where `shot` lines write; empty: shots are not written
};

// Where the menu line with a text (CP932) is shown, in the main window's
// client coordinates; false when no shown menu line has the text, with
// `menuShown` saying whether any menu line is shown. The game's side
// supplies it, for `choose` lines.
using ChoiceLineFinder = std::function<bool(const std::string& cp932Text, int& x, int& y, bool& menuShown)>;

class HeadlessHost : public Host {
public:
    explicit HeadlessHost(const HeadlessOptions& options);
    ~HeadlessHost() override;

    uint32_t tickCount() override { return now_; }
    int64_t calendarSeconds() override;
    void busyWait(uint32_t ms) override;
    // The clock moves on, nothing is shown: shots come between replay lines.
    bool showsBusyWaits() const override { return false; }
    void sleep(uint32_t ms) override;
    void frame() override;
    void waitUntil(uint32_t deadline) override;
    void waitForInput(bool block) override;
    void flush() override {}

    void windowChanged(Window& w) override;
    void windowShown(Window& w) override;
    void getCursorPos(int& x, int& y) override;
    void setCursorPos(int x, int y) override;
    int systemMetric(int index) override;
    int colourDepth() override;

    int messageBox(WindowId owner, const std::string& text, const std::string& caption, unsigned flags) override;
    int runModalDialog(DialogSpec& dialog) override;
    void popupMenu(Window& w, int screenX, int screenY) override;

    // For tests: the pointer in the main window's client coordinates, the
    // window that is active (0: none) and the replay lines not yet applied.
    int pointerX() const { return pointerX_; }
    int pointerY() const { return pointerY_; }
    WindowId activeWindow() const { return active_; }
    size_t linesLeft() const { return options_.replay.lines.size() - next_; }

    void setChoiceLineFinder(ChoiceLineFinder finder) { findChoiceLine_ = std::move(finder); }
    // The game showed a message (UTF-8, names filled in), for `until` lines.
    void messageShown(const std::string& utf8) { lastMessage_ = utf8; }

private:
    void advanceTo(uint32_t t);
    // Applies replay lines up to the first one that gives the program
    // something to do; false when the replay has ended.
    bool applyLines();
    bool applyLine(const ReplayLine& line);
    bool insideMainClient(int x, int y);
    void movePointer(int x, int y, bool alwaysPost);
    void postMouse(uint32_t message, uintptr_t buttons);
    void postToMain(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void activate(WindowId id);
    const ReplayLine* nextLineOf(ReplayKind kind);
    void writeShot(const ReplayLine& line);
    // The lines for authors (HeadlessAuthorLines.cpp): each returns what
    // applyLine returns.
    bool applyUntil(const ReplayLine& line);
    bool applyChoose(const ReplayLine& line);
    void pressSpace();
    [[noreturn]] void replayFailed(const ReplayLine& line, const std::string& why);

    HeadlessOptions options_;
    uint32_t now_;
    size_t next_ = 0;                 // next replay line to apply
    bool waiting_ = false;            // a `wait` or a click's 60 ms is passing
    uint32_t waitEnd_ = 0;
    std::vector<Msg> afterWait_;      // posted when the wait is over
    int pointerX_ = -1, pointerY_ = -1;
    bool menuAsked_ = false;          // a `menu` line opened the popup menu
    std::string menuItem_;
    WindowId active_ = kNoWindow;
    std::vector<bool> shown_;         // by window id: visible as last seen
    unsigned idleCalls_ = 0;
    std::string lastMessage_;         // the last message shown (UTF-8)
    ChoiceLineFinder findChoiceLine_;
    [[noreturn]] void timeout(const char* why);
    void tokenLimitReached() override;
};

std::unique_ptr<Host> makeHeadlessHost(const HeadlessOptions& options);

}  // namespace plat
