// The timed wait: window messages keep being handled, the script does not move.
#include "script/Interpreter.h"

namespace {

// The end of the wait is checked against the live waitMs: closing the text
// window during the wait sets it to 0, which ends the wait at its next check.
// Elapsed time is compared rather than end times, so the wait neither hangs
// nor ends early when the tick count wraps; a duration of 0 or less ends it
// at once.
bool waiting(Script& e, uint32_t start, uint32_t& deadline) {
    const int32_t duration = wrapMul(e.waitMs, e.timeScale);
    if (duration <= 0) return false;
    deadline = start + static_cast<uint32_t>(duration);
    return e.host.tickCount() - start < static_cast<uint32_t>(duration);
}

}  // namespace

bool cmdWait(Script& e) {  // 9114
    e.waitMs = 0;
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    e.waitMs = tokenNumber(e.token);

    plat::Host& host = e.host;
    const uint32_t start = host.tickCount();
    uint32_t deadline = start;
    while (waiting(e, start, deadline)) {
        plat::Msg msg;
        while (host.peekMessage(msg, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) {
            host.translateMessage(msg);
            host.dispatchMessage(msg);
        }
        // Sleep until the next message, timer or the end; never spin.
        if (waiting(e, start, deadline)) host.waitUntil(deadline);
    }
    return true;
}
