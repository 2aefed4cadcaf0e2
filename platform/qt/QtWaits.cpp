// Time and waiting on the desktop: the clock, frames and busy waits paced
// to the screen, blocking until input or a timer is due, and showing what
// the engine drew.
#include "platform/qt/QtHostClass.h"

#include "platform/memory/LargeBlocks.h"
#include "platform/files/UserFolders.h"

#include <QCoreApplication>
#include <QIcon>

#include <algorithm>
#include <thread>

namespace plat {

namespace {

constexpr auto kFrame = std::chrono::milliseconds(16);
// A script that has run this long without waiting gets the window system's
// events handled, so that the close box and Escape still reach the player's
// exit question.
constexpr auto kBusyMoment = std::chrono::milliseconds(250);
// A wait at least this long gives the pictures kept for reuse but one back
// to the system (a transition's steps are shorter).
constexpr int kLongWaitMs = 100;

}  // namespace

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

}  // namespace plat
