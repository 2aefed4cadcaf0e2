// The busy waits of the transitions: time passes, nothing is taken from the
// message queue, and what was drawn before the wait is on the screen.
#include "picture/PictureParts.h"

#include <algorithm>
#include <limits>

namespace picture {

StepPacer::StepPacer(plat::Host& host) : host_(host), deadline_(host.tickCount()) {}

void StepPacer::wait(uint32_t ms) {
    // Each wait ends ms after the end of the one before, so drawing the
    // strips in between does not stretch the transition; a wait that starts
    // later than that (slow drawing) still shows the step and restarts the
    // count from now.
    const uint32_t now = host_.tickCount();
    deadline_ += ms;
    const int32_t left = static_cast<int32_t>(deadline_ - now);
    if (left <= 0) deadline_ = now;
    host_.busyWait(left > 0 ? static_cast<uint32_t>(left) : 0);
}

uint32_t scaledWait(const Script& e, int64_t ms) {
    const int64_t scaled = ms * e.timeScale;
    if (scaled <= 0) return 0;
    return static_cast<uint32_t>(std::min<int64_t>(scaled, std::numeric_limits<int32_t>::max()));
}

}  // namespace picture
