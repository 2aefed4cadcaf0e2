// The headless host: virtual time, input from the replay, trace lines for
// the modal UI.
#include "platform/headless/HeadlessHost.h"

#include "platform/files/Codepage.h"
#include "platform/fonts/FontMap.h"
#include "platform/pixels/Picture.h"
#include "platform/QtModule.h"

#include <cstdio>
#include <filesystem>

namespace plat {

namespace {

bool reached(uint32_t now, uint32_t when) { return static_cast<int32_t>(now - when) >= 0; }
bool before(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }

// A frame of a scroll loop: 60 frames a second.
constexpr uint32_t kFrameMs = 16;
// A click lets this much time pass between reaching its place and pressing,
// so the 50 ms pointer step sees the pointer first.
constexpr uint32_t kClickSettleMs = 60;
// After this many calls of waitForInput in a row that neither moved the
// clock nor applied a line, the clock moves on by 1 ms so that a loop that
// never takes what is due cannot hang the run.
constexpr unsigned kIdleCallLimit = 10000;

// The display of the headless desktop: its own mode and 800 x 600 at the
// same depth; every change succeeds and becomes the current mode.
class HeadlessDisplay : public DisplaySettings {
public:
    explicit HeadlessDisplay(const DevMode& desktop) : desktop_(desktop), current_(desktop) {}

    bool enumSettings(int index, DevMode& out) override {
        if (index == ENUM_CURRENT_SETTINGS) {
            out = current_;
            return true;
        }
        if (index == 0) {
            out = desktop_;
            return true;
        }
        if (index == 1) {
            out = DevMode{800, 600, desktop_.bitsPerPixel, 60};
            return true;
        }
        return false;
    }
    int change(const DevMode& mode, unsigned) override {
        current_ = mode;
        return DISP_CHANGE_SUCCESSFUL;
    }
    int platformId() override { return VER_PLATFORM_WIN32_NT; }

private:
    DevMode desktop_;
    DevMode current_;
};

// Drops whole characters from the end until the CP932 text fits `maxBytes`.
std::string limitBytes(const std::string& cp932, int maxBytes) {
    if (maxBytes <= 0 || cp932.size() <= static_cast<size_t>(maxBytes)) return cp932;
    size_t i = 0;
    while (i < cp932.size()) {
        const size_t len = isDBCSLeadByte(static_cast<uint8_t>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
        if (i + len > static_cast<size_t>(maxBytes)) break;
        i += len;
    }
    return cp932.substr(0, i);
}

}  // namespace

HeadlessHost::HeadlessHost(const HeadlessOptions& options) : options_(options), now_(options.startTick) {
    tokenLimit_ = options.maxTokens;
    setDisplaySettings(std::make_unique<HeadlessDisplay>(
        DevMode{options.desktopWidth, options.desktopHeight, options.desktopBits, options.desktopFrequency}));
}

// The font loader must be done before the process ends, when the player
// started it.
HeadlessHost::~HeadlessHost() { waitForFonts(); }

std::unique_ptr<Host> makeHeadlessHost(const HeadlessOptions& options) {
    return std::make_unique<HeadlessHost>(options);
}

// ---- clock --------------------------------------------------------------------

int64_t HeadlessHost::calendarSeconds() { return options_.calendarBase + (now_ - options_.startTick) / 1000; }

void HeadlessHost::advanceTo(uint32_t t) {
    if (!before(now_, t)) return;
    idleCalls_ = 0;
    restartTokenCount();
    if (t - options_.startTick > options_.maxMs) timeout(nullptr);
    now_ = t;
}

void HeadlessHost::timeout(const char* why) {
    now_ = options_.startTick + options_.maxMs;
    JsonFields fields;
    const std::string where = scriptPlace();
    if (!where.empty()) fields.emplace_back("where", where);
    if (why) {
        fields.emplace_back("reason", why);
        std::fprintf(stderr, "morvith: %s%s%s; the run ends as at --max-ms\n", why, where.empty() ? "" : " at ",
                     where.c_str());
    }
    traceEvent("timeout", fields);
    exitProcess(4);
}

// The script reads tokens without waiting. Its work does not move the clock
// (normal scripts keep their timing to the millisecond); only a script that
// reads maxTokens of them while the clock stands still, which no script that
// ever waits does, is ended, at the token that reaches the limit.
void HeadlessHost::tokenLimitReached() { timeout("the script runs without ever waiting"); }

void HeadlessHost::busyWait(uint32_t ms) { advanceTo(now_ + ms); }

void HeadlessHost::sleep(uint32_t ms) { advanceTo(now_ + ms); }

void HeadlessHost::frame() { advanceTo(now_ + kFrameMs); }

// The waits are called when the caller found nothing it takes; messages it
// does not take (another window's, a quit while a loop peeks at one window)
// must not stop time or the replay.
void HeadlessHost::waitUntil(uint32_t deadline) {
    uint32_t target = deadline;
    uint32_t due = 0;
    if (nextTimerDueAfter(now_, due) && before(due, target)) target = due;
    advanceTo(target);
}

void HeadlessHost::waitForInput(bool block) {
    if (++idleCalls_ > kIdleCallLimit) advanceTo(now_ + 1);

    if (waiting_ && !reached(now_, waitEnd_)) {
        // Time passes while the program runs normally: up to the next timer
        // or the end of the wait; a loop that keeps drawing gets one frame.
        uint32_t target = waitEnd_;
        uint32_t due = 0;
        if (nextTimerDueAfter(now_, due) && before(due, target)) target = due;
        if (!block && before(now_ + kFrameMs, target)) target = now_ + kFrameMs;
        advanceTo(target);
        return;
    }
    if (waiting_) {
        waiting_ = false;
        const std::vector<Msg> msgs = std::move(afterWait_);
        afterWait_.clear();
        for (const Msg& m : msgs) postMessage(m);
        if (!msgs.empty()) {
            idleCalls_ = 0;
            return;
        }
    }
    if (!applyLines()) {
        traceEvent("replay-end");
        exitProcess(0);
    }
    idleCalls_ = 0;
    restartTokenCount();
}

// ---- replay -------------------------------------------------------------------

bool HeadlessHost::applyLines() {
    // A line left over from a `menu` that never opened the menu (AutoPopup off).
    menuAsked_ = false;
    menuItem_.clear();
    const std::vector<ReplayLine>& lines = options_.replay.lines;
    while (next_ < lines.size()) {
        const ReplayLine& line = lines[next_++];
        if (applyLine(line)) return true;
    }
    return false;
}


bool HeadlessHost::insideMainClient(int x, int y) {
    Window* main = mainWindow();
    return main && x >= 0 && y >= 0 && x < main->clientWidth() && y < main->clientHeight();
}

void HeadlessHost::postToMain(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Window* main = mainWindow();
    if (!main) return;
    postMessage(Msg{main->id(), message, wParam, lParam, now_});
}

void HeadlessHost::movePointer(int x, int y, bool alwaysPost) {
    const bool moved = x != pointerX_ || y != pointerY_;
    pointerX_ = x;
    pointerY_ = y;
    if ((moved || alwaysPost) && insideMainClient(x, y)) postToMain(WM_MOUSEMOVE, 0, makeLParam(x, y));
}

void HeadlessHost::postMouse(uint32_t message, uintptr_t buttons) {
    postToMain(message, buttons, makeLParam(pointerX_, pointerY_));
}

bool HeadlessHost::applyLine(const ReplayLine& line) {
    switch (line.kind) {
    case ReplayKind::Move:
        movePointer(line.x, line.y, true);
        return true;

    case ReplayKind::Click:
    case ReplayKind::RClick: {
        movePointer(line.x, line.y, false);
        waiting_ = true;
        waitEnd_ = now_ + kClickSettleMs;
        afterWait_.clear();
        Window* main = mainWindow();
        if (!main || !insideMainClient(line.x, line.y)) return true;  // a click beside the window
        const intptr_t at = makeLParam(line.x, line.y);
        // A click in an inactive window activates it first.
        if (active_ != main->id()) {
            if (Window* old = window(active_)) afterWait_.push_back(Msg{old->id(), WM_ACTIVATE, 0, 0, 0});
            afterWait_.push_back(Msg{main->id(), WM_ACTIVATE, 1, 0, 0});
            active_ = main->id();
        }
        if (line.kind == ReplayKind::Click) {
            afterWait_.push_back(Msg{main->id(), WM_LBUTTONDOWN, MK_LBUTTON, at, 0});
            afterWait_.push_back(Msg{main->id(), WM_LBUTTONUP, 0, at, 0});
        } else {
            int dx = 0, dy = 0;
            clientOffset(dx, dy);
            afterWait_.push_back(Msg{main->id(), WM_RBUTTONDOWN, MK_RBUTTON, at, 0});
            afterWait_.push_back(Msg{main->id(), WM_RBUTTONUP, 0, at, 0});
            afterWait_.push_back(Msg{main->id(), WM_CONTEXTMENU, static_cast<uintptr_t>(main->id()),
                                     makeLParam(line.x + dx, line.y + dy), 0});
        }
        return true;
    }

    case ReplayKind::Menu: {
        // A right click where the pointer is; the menu, if it opens, chooses the item.
        Window* main = mainWindow();
        if (!main) return true;
        int dx = 0, dy = 0;
        clientOffset(dx, dy);
        postMouse(WM_RBUTTONDOWN, MK_RBUTTON);
        postMouse(WM_RBUTTONUP, 0);
        postToMain(WM_CONTEXTMENU, static_cast<uintptr_t>(main->id()), makeLParam(pointerX_ + dx, pointerY_ + dy));
        // applyLines() clears the request when the next line is applied.
        menuAsked_ = true;
        menuItem_ = line.name;
        return true;
    }

    case ReplayKind::Key: {
        Window* target = window(active_);
        if (!target) target = mainWindow();
        if (!target) return true;
        postMessage(Msg{target->id(), WM_KEYDOWN, line.key, 1, now_});
        postMessage(Msg{target->id(), WM_KEYUP, line.key, static_cast<intptr_t>(0xC0000001u), now_});
        return true;
    }

    case ReplayKind::Wait:
        if (line.ms == 0) return false;
        waiting_ = true;
        waitEnd_ = now_ + line.ms;
        afterWait_.clear();
        return true;

    case ReplayKind::Quit:
        postQuitMessage(0);
        return true;

    case ReplayKind::Shot:
        writeShot(line);
        return false;

    case ReplayKind::Until: return applyUntil(line);
    case ReplayKind::Choose: return applyChoose(line);

    case ReplayKind::Answer:
    case ReplayKind::Dialog:
        // No message box or dialog opened for it.
        traceEvent("replay-unused", {{"line", line.line}, {"command", line.source}});
        return false;
    }
    return false;
}

const ReplayLine* HeadlessHost::nextLineOf(ReplayKind kind) {
    const std::vector<ReplayLine>& lines = options_.replay.lines;
    if (next_ < lines.size() && lines[next_].kind == kind) return &lines[next_++];
    return nullptr;
}

void HeadlessHost::writeShot(const ReplayLine& line) {
    bool written = false;
    if (!options_.shotsDir.empty()) {
        Window* main = mainWindow();
        Picture shot(800, 600);
        if (main) {
            Picture screen = main->canvas();
            screen.transparent = false;
            shot.copyMode = CopyMode::SrcCopy;
            shot.draw(0, 0, screen);
        }
        const std::string path = options_.shotsDir + "/" + line.name;
        // A shot may name a sub-folder of the shots folder.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::string why;
        if (ec) why = ": " + ec.message();
        written = !ec && shot.savePng(path);
        if (!written && why.empty()) {
            // The writer is in the Qt module: say so when it is missing.
            if (!qtModule(&why)) why = ": " + why;
            else why = ": the file cannot be written there";
        }
        if (!written) {
            traceEvent("shot", {{"file", line.name}, {"written", false}});
            replayFailed(line, "cannot write the shot " + path + why);
        }
    }
    traceEvent("shot", {{"file", line.name}, {"written", written}});
}

// ---- windows and activation -----------------------------------------------------

void HeadlessHost::activate(WindowId id) {
    if (id == active_) return;
    const WindowId old = active_;
    active_ = id;
    if (old != kNoWindow) sendMessage(Msg{old, WM_ACTIVATE, 0, 0, now_});
    if (id != kNoWindow) sendMessage(Msg{id, WM_ACTIVATE, 1, 0, now_});
}

void HeadlessHost::windowChanged(Window& w) {
    const size_t index = static_cast<size_t>(w.id());
    if (shown_.size() <= index) shown_.resize(index + 1, false);
    const bool was = shown_[index];
    shown_[index] = w.visible();
    // When the active window goes, the main window is active again.
    if (was && !w.visible() && active_ == w.id()) {
        Window* main = mainWindow();
        activate(main && main != &w && main->visible() ? main->id() : kNoWindow);
    }
}

void HeadlessHost::windowShown(Window& w) {
    // A window that is shown comes to the front and becomes active; the
    // first showing of the main window also activates the application.
    if (active_ == kNoWindow && mainWindow() == &w) {
        active_ = w.id();
        sendMessage(Msg{w.id(), WM_ACTIVATEAPP, 1, 0, now_});
        sendMessage(Msg{w.id(), WM_ACTIVATE, 1, 0, now_});
        return;
    }
    activate(w.id());
}

// ---- pointer and metrics ----------------------------------------------------------

void HeadlessHost::getCursorPos(int& x, int& y) {
    int dx = 0, dy = 0;
    clientOffset(dx, dy);
    x = pointerX_ + dx;
    y = pointerY_ + dy;
}

void HeadlessHost::setCursorPos(int x, int y) {
    int dx = 0, dy = 0;
    clientOffset(dx, dy);
    // Moving the pointer makes the window under it see a mouse move.
    movePointer(x - dx, y - dy, false);
}

int HeadlessHost::systemMetric(int index) {
    DevMode mode;
    switch (index) {
    case SM_CXSCREEN:
        return displaySettings().enumSettings(ENUM_CURRENT_SETTINGS, mode) ? mode.width : options_.desktopWidth;
    case SM_CYSCREEN:
        return displaySettings().enumSettings(ENUM_CURRENT_SETTINGS, mode) ? mode.height : options_.desktopHeight;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return options_.frameWidth;
    case SM_CYMENU: return options_.menuHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 16;
    default: return 0;
    }
}

int HeadlessHost::colourDepth() {
    DevMode mode;
    return displaySettings().enumSettings(ENUM_CURRENT_SETTINGS, mode) ? mode.bitsPerPixel : options_.desktopBits;
}

// ---- modal UI ---------------------------------------------------------------------

int HeadlessHost::messageBox(WindowId, const std::string& text, const std::string& caption, unsigned flags) {
    std::vector<int> buttons;
    switch (flags & 0x0F) {
    case MB_OKCANCEL: buttons = {IDOK, IDCANCEL}; break;
    case MB_YESNO: buttons = {IDYES, IDNO}; break;
    default: buttons = {IDOK}; break;
    }
    int answer = buttons.front();
    bool byDefault = true;
    std::string unfit;
    if (const ReplayLine* line = nextLineOf(ReplayKind::Answer)) {
        bool fits = false;
        for (int b : buttons) fits = fits || b == line->answer;
        if (fits) {
            answer = line->answer;
            byDefault = false;
        } else {
            unfit = answerName(line->answer);
        }
    }

    // A system message box is no form of the program: the forms' activation
    // does not change while it is open (the dialog and the viewer are forms).
    JsonFields fields{{"caption", cp932ToUtf8(caption)}, {"text", cp932ToUtf8(text)}, {"answer", answerName(answer)}};
    if (byDefault) fields.emplace_back("default", true);
    if (!unfit.empty()) fields.emplace_back("unfit", unfit);
    traceEvent("box", fields);
    return answer;
}

int HeadlessHost::runModalDialog(DialogSpec& dialog) {
    const ReplayLine* line = nextLineOf(ReplayKind::Dialog);
    // The dialog is a form: the window that was active loses the activation
    // while it is open and gets it back afterwards.
    const WindowId owner = active_;
    activate(kNoWindow);

    Json fields = Json::array();
    size_t t = 0;
    for (DialogControl& c : dialog.controls) {
        if (c.kind != ControlKind::Edit) continue;
        if (line && t < line->texts.size()) c.text = limitBytes(line->texts[t], c.maxLength);
        ++t;
        fields.arr.emplace_back(cp932ToUtf8(c.text));
    }
    const int result = line ? line->answer : IDCANCEL;
    JsonFields trace{{"caption", cp932ToUtf8(dialog.caption)}, {"fields", fields}, {"answer", answerName(result)}};
    if (!line) trace.emplace_back("default", true);
    traceEvent("dialog", trace);

    activate(owner);
    return result;
}

void HeadlessHost::popupMenu(Window& w, int, int) {
    if (w.menu.onPopup) {
        const std::function<void()> onPopup = w.menu.onPopup;
        onPopup();
    }
    const std::string asked = menuAsked_ ? menuItem_ : std::string();
    menuAsked_ = false;
    menuItem_.clear();
    std::function<void()> onClick;
    bool chosen = false;
    if (!asked.empty()) {
        for (const MenuItem& item : w.menu.items) {
            if (item.replayName != asked) continue;
            if (item.enabled) {
                chosen = true;
                onClick = item.onClick;
            }
            break;
        }
    }
    traceEvent("menu", {{"item", asked}, {"chosen", chosen}});
    if (onClick) onClick();
}

}  // namespace plat
