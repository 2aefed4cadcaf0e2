// The replay lines that keep an author's replay working when the story
// changes: `until` clicks on through messages until a given one is shown,
// `choose` picks a menu line by its text instead of its place.
#include "platform/headless/HeadlessHost.h"

#include "platform/files/Codepage.h"

#include <cstdio>
#include <regex>

namespace plat {

namespace {

// As a click's: the pointer step and the key handling see the press.
constexpr uint32_t kPressSettleMs = 60;

bool matches(const ReplayLine& line, const std::string& shown) {
    if (!line.regex) return shown.find(line.name) != std::string::npos;
    try {
        return std::regex_search(shown, std::regex(line.name));
    } catch (const std::regex_error&) {
        return false;  // checked when the replay was read
    }
}

}  // namespace

// The space key after a little virtual time, so that a story that never
// shows the message runs into --max-ms instead of standing still.
void HeadlessHost::pressSpace() {
    waiting_ = true;
    waitEnd_ = now_ + kPressSettleMs;
    afterWait_.clear();
    Window* target = window(active_);
    if (!target) target = mainWindow();
    if (!target) return;
    afterWait_.push_back(Msg{target->id(), WM_KEYDOWN, VK_SPACE, 1, 0});
    afterWait_.push_back(Msg{target->id(), WM_KEYUP, VK_SPACE, static_cast<intptr_t>(0xC0000001u), 0});
}

bool HeadlessHost::applyUntil(const ReplayLine& line) {
    if (matches(line, lastMessage_)) {
        // Shown: the next line acts at this same wait. The text is
        // forgotten so that a second `until` for it waits for the next one.
        lastMessage_.clear();
        return false;
    }
    --next_;  // the line stays until its message comes
    pressSpace();
    return true;
}

bool HeadlessHost::applyChoose(const ReplayLine& line) {
    std::string cp932;
    int x = 0, y = 0;
    bool menuShown = false;
    if (!utf8ToCp932(line.name, cp932) || !findChoiceLine_ || !findChoiceLine_(cp932, x, y, menuShown)) {
        if (menuShown) replayFailed(line, "the menu shown has no line '" + line.name + "'");
        // No menu yet: on through the messages before it.
        --next_;
        pressSpace();
        return true;
    }
    ReplayLine click = line;
    click.kind = ReplayKind::Click;
    click.x = x;
    click.y = y;
    return applyLine(click);
}

void HeadlessHost::replayFailed(const ReplayLine& line, const std::string& why) {
    std::fprintf(stderr, "morvith: %s:%d: %s\n", options_.replay.file.c_str(), line.line, why.c_str());
    traceEvent("replay-failed", {{"line", line.line}, {"command", line.source}, {"reason", why}});
    exitProcess(3);
}

}  // namespace plat
