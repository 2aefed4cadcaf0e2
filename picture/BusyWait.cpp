// The busy waits of the transitions: time passes, nothing is taken from the
// message queue, and what was drawn before the wait is on the screen.
#include "picture/PictureParts.h"

#include <algorithm>
#include <limits>

namespace picture {

namespace {

// How late a transition may be and still make the time up.
constexpr int32_t kCatchUpMs = 100;

}  // namespace

StepPacer::StepPacer(plat::Host& host) : host_(host), deadline_(host.tickCount()) {}

uint32_t StepPacer::advance(uint32_t ms) {
    // Each wait ends ms after the end of the one before, so drawing the
    // strips in between does not stretch the transition, and a wait that
    // starts a little late (a busy desktop) is made up by the next ones. A
    // long stall is not made up: the steps after it keep their pace.
    const uint32_t now = host_.tickCount();
    deadline_ += ms;
    const int32_t left = static_cast<int32_t>(deadline_ - now);
    if (left < -kCatchUpMs) deadline_ = now;
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

void StepPacer::wait(uint32_t ms) { host_.busyWait(advance(ms)); }

void StepPacer::waitPaced(uint32_t ms) { host_.busyWaitPaced(advance(ms)); }

uint32_t scaledWait(const Script& e, int64_t ms) {
    const int64_t scaled = ms * e.timeScale;
    if (scaled <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(scaled, std::numeric_limits<int32_t>::max()));
}

}  // namespace picture
