// The parts of the host both implementations share: the Win32-style message
// queue with its timers and paint requests, the windows, the trace and the
// way out of the process.
#include "platform/Host.h"

#include "platform/fonts/FontMap.h"

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

// Tick counts wrap after 49.7 days; compare them as signed distances.
bool reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }

bool inRange(uint32_t message, uint32_t min, uint32_t max) {
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

// The character a key produces when it is translated; 0 for keys without one.
// Shift is not tracked: letters come out in lower case.
unsigned charOfKey(uintptr_t vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<unsigned>(vk - 'A' + 'a');
    if (vk >= '0' && vk <= '9') return static_cast<unsigned>(vk);
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_ESCAPE: return 0x1B;
    case VK_BACK: return 0x08;
    case VK_TAB: return '\t';
    default: return 0;
    }
}

}  // namespace

// ---- Timer ------------------------------------------------------------------

Timer::Timer(Host& host, uint32_t intervalMs, bool enabled, std::function<void()> onTick)
    : host_(host), id_(static_cast<int>(host.timers_.size()) + 1) {
    Host::TimerState t;
    t.interval = intervalMs;
    t.enabled = enabled;
    t.due = host.tickCount() + intervalMs;
    t.onTick = std::move(onTick);
    t.alive = true;
    host.timers_.push_back(std::move(t));
}

Timer::~Timer() {
    // Ids are never reused, so a WM_TIMER taken before the timer died finds
    // a dead slot and does nothing.
    Host::TimerState& t = host_.timers_[id_ - 1];
    t.alive = false;
    t.enabled = false;
    t.onTick = nullptr;
    t.quiet = nullptr;
}

bool Timer::enabled() const { return host_.timers_[id_ - 1].enabled; }

void Timer::setEnabled(bool on) {
    Host::TimerState& t = host_.timers_[id_ - 1];
    if (t.enabled == on) return;
    t.enabled = on;
    if (on) t.due = host_.tickCount() + t.interval;
}

void Timer::setQuiet(std::function<bool()> isQuiet) { host_.timers_[id_ - 1].quiet = std::move(isQuiet); }

uint32_t Timer::interval() const { return host_.timers_[id_ - 1].interval; }

void Timer::setInterval(uint32_t ms) {
    Host::TimerState& t = host_.timers_[id_ - 1];
    if (t.interval == ms) return;
    // Changing the interval restarts the timer, dropping a pending tick.
    t.interval = ms;
    t.due = host_.tickCount() + ms;
}

// ---- Host -------------------------------------------------------------------

Host::Host() = default;

Host::~Host() {
    if (trace_) std::fclose(trace_);
}

bool Host::nextTimerDue(uint32_t& due) const {
    bool found = false;
    for (const TimerState& t : timers_) {
        if (!t.alive || !t.enabled || t.interval == 0) continue;
        if (t.quiet && t.quiet()) continue;
        if (!found || static_cast<int32_t>(t.due - due) < 0) due = t.due;
        found = true;
    }
    return found;
}

bool Host::nextTimerDueAfter(uint32_t now, uint32_t& due) const {
    bool found = false;
    for (const TimerState& t : timers_) {
        if (!t.alive || !t.enabled || t.interval == 0 || reached(now, t.due)) continue;
        if (!found || static_cast<int32_t>(t.due - due) < 0) due = t.due;
        found = true;
    }
    return found;
}

bool Host::peekMessage(Msg& out, WindowId filter, uint32_t min, uint32_t max, unsigned remove) {
    pumpPlatformEvents();
    const bool take = (remove & PM_REMOVE) != 0;

    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (filter != kNoWindow && it->hwnd != filter) continue;
        if (!inRange(it->message, min, max)) continue;
        out = *it;
        if (take) {
            if (it->message == WM_QUIT) quitPosted_ = false;
            queue_.erase(it);
        }
        return true;
    }

    const uint32_t now = tickCount();

    // Nothing queued matches: paint requests come next, then timers.
    if (inRange(WM_PAINT, min, max)) {
        for (auto it = paintPending_.begin(); it != paintPending_.end(); ++it) {
            if (filter != kNoWindow && *it != filter) continue;
            out = Msg{*it, WM_PAINT, 0, 0, now};
            if (take) paintPending_.erase(it);
            return true;
        }
    }

    // Timers belong to no window (like the hidden window of a timer
    // component), so a peek for one window never sees them.
    if (filter == kNoWindow && inRange(WM_TIMER, min, max)) {
        TimerState* best = nullptr;
        int bestId = 0;
        for (size_t i = 0; i < timers_.size(); ++i) {
            TimerState& t = timers_[i];
            if (!t.alive || !t.enabled || t.interval == 0 || !reached(now, t.due)) continue;
            if (!best || static_cast<int32_t>(t.due - best->due) < 0) {
                best = &t;
                bestId = static_cast<int>(i) + 1;
            }
        }
        if (best) {
            out = Msg{kNoWindow, WM_TIMER, static_cast<uintptr_t>(bestId), 0, now};
            if (take) best->due = now + best->interval;
            return true;
        }
    }
    return false;
}

void Host::translateMessage(const Msg& m) {
    if (m.message != WM_KEYDOWN) return;
    const unsigned ch = charOfKey(m.wParam);
    if (ch == 0) return;
    // The character is read next, before anything queued after the key.
    queue_.push_front(Msg{m.hwnd, WM_CHAR, ch, m.lParam, m.time});
}

void Host::dispatchMessage(const Msg& m) {
    switch (m.message) {
    case WM_TIMER: {
        const size_t index = static_cast<size_t>(m.wParam) - 1;
        if (m.wParam == 0 || index >= timers_.size()) return;
        const TimerState& t = timers_[index];
        if (!t.alive || !t.enabled || !t.onTick) return;
        // A copy: the tick may create timers (moving the table) or change this one.
        const std::function<void()> tick = t.onTick;
        tick();
        return;
    }
    case WM_ACTIVATEAPP: {
        const std::function<void()> hook = m.wParam ? appActivate : appDeactivate;
        if (hook) hook();
        return;
    }
    default: break;
    }

    Window* w = window(m.hwnd);
    if (!w) return;
    std::function<void()> handler;
    switch (m.message) {
    case WM_ACTIVATE: handler = m.wParam ? w->onActivate : w->onDeactivate; break;
    case WM_PAINT: handler = w->onPaint; break;
    case WM_CLOSE: handler = w->onClose; break;
    case WM_CONTEXTMENU:
        if (w->menu.autoPopup) popupMenu(*w, loWordSigned(m.lParam), hiWordSigned(m.lParam));
        return;
    default: return;  // mouse and keys: the windows' own handlers do nothing
    }
    if (handler) handler();
}

void Host::postMessage(const Msg& m) {
    Msg copy = m;
    if (copy.time == 0) copy.time = tickCount();
    queue_.push_back(copy);
}

void Host::postQuitMessage(int code) {
    // Like the quit flag of a Win32 thread: several requests before the
    // first is taken make one.
    if (quitPosted_) return;
    quitPosted_ = true;
    postMessage(Msg{kNoWindow, WM_QUIT, static_cast<uintptr_t>(code), 0, 0});
}

bool Host::quitPending(int& code) const {
    for (const Msg& m : queue_) {
        if (m.message != WM_QUIT) continue;
        code = static_cast<int>(m.wParam);
        return true;
    }
    return false;
}

void Host::invalidate(WindowId id) {
    if (!window(id)) return;
    if (std::find(paintPending_.begin(), paintPending_.end(), id) == paintPending_.end()) paintPending_.push_back(id);
}

Window& Host::createWindow(WindowKind kind) {
    const WindowId id = static_cast<WindowId>(windows_.size()) + 1;
    windows_.push_back(std::make_unique<Window>(*this, id, kind));
    Window& w = *windows_.back();
    windowCreated(w);
    return w;
}

Window* Host::window(WindowId id) {
    if (id <= 0 || static_cast<size_t>(id) > windows_.size()) return nullptr;
    return windows_[static_cast<size_t>(id) - 1].get();
}

void Host::measureBorder(const Window& w, int& width, int& height) {
    if (w.borderStyle() == BorderStyle::None) {
        width = height = 0;
        return;
    }
    const int frame = systemMetric(SM_CXDLGFRAME);
    width = 2 * frame;
    height = 2 * frame + systemMetric(SM_CYMENU);
}

// ---- trace ------------------------------------------------------------------

bool Host::openTrace(const std::string& hostPath) {
    std::FILE* f = std::fopen(hostPath.c_str(), "w");
    if (!f) return false;
    if (trace_) std::fclose(trace_);
    trace_ = f;
    return true;
}

void Host::traceEvent(const std::string& ev, const JsonFields& fields) {
    if (!trace_) return;
    JsonFields all;
    all.reserve(fields.size() + 2);
    all.emplace_back("t", Json(tickCount()));
    all.emplace_back("ev", Json(ev));
    for (const auto& f : fields) all.push_back(f);
    const std::string line = Json::object(std::move(all)).dump();
    std::fwrite(line.data(), 1, line.size(), trace_);
    std::fputc('\n', trace_);
    std::fflush(trace_);
}

// ---- exit -------------------------------------------------------------------

void Host::runExitHook(int status) {
    if (exitHookRan_) return;
    exitHookRan_ = true;
    if (exitHook_) exitHook_(status);
}

void Host::exitProcess(int status) {
    runExitHook(status);
    if (trace_) {
        std::fclose(trace_);
        trace_ = nullptr;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // The font loader must be done before the process ends.
    waitForFonts();
    std::exit(status);
}

void Host::clientOffset(int& dx, int& dy) {
    dx = dy = 0;
    Window* main = mainWindow();
    if (!main) return;
    dx = main->left();
    dy = main->top();
    if (main->borderStyle() != BorderStyle::None) {
        dx += systemMetric(SM_CXDLGFRAME);
        dy += systemMetric(SM_CXDLGFRAME) + systemMetric(SM_CYMENU);
    }
}

}  // namespace plat
