// The timed wait: window messages keep being handled, the script does not move.
#include "script/Interpreter.h"

bool cmdWait(Script& e) {  // 9114
    e.waitMs = 0;
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    e.waitMs = tokenNumber(e.token);

    plat::Host& host = e.host;
    const uint32_t start = host.tickCount();
    const uint32_t end = start + static_cast<uint32_t>(e.waitMs) * static_cast<uint32_t>(e.timeScale);
    // Unsigned comparison, as the tick count is unsigned: a negative or
    // wrapping duration ends the wait at once.
    while (host.tickCount() < end) {
        plat::Msg msg;
        while (host.peekMessage(msg, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) {
            host.translateMessage(msg);
            host.dispatchMessage(msg);
        }
        // Sleep until the next message, timer or the end; never spin.
        if (host.tickCount() < end) host.waitUntil(end);
    }
    return true;
}
