// The random order of a choice menu's lines.
#include "engine/Operations.h"

void shuffleOrder(Script& e, int32_t* order, int32_t low, int32_t high, int32_t n) {
    // Seeded with the time in seconds: two menus of one size shown within
    // the same second come out in the same order.
    seedRandom(e, static_cast<uint32_t>(e.host.calendarSeconds()));
    // A menu with no lines has nothing to order, and an empty range has no
    // value to draw: the drawing below would divide by zero or never end.
    if (n <= 0 || high < low) return;
    const int64_t span = int64_t(high) - low + 1;
    // More entries than distinct numbers could never be filled.
    if (n > span) n = static_cast<int32_t>(span);
    auto draw = [&] { return static_cast<int32_t>(low + nextRandom(e) % span); };
    // A first draw into entry 0 only uses up one value.
    order[0] = draw();
    for (int32_t j = 0; j < n; ++j) {
        int32_t value;
        bool taken;
        do {
            value = draw();
            taken = false;
            for (int32_t i = 0; i < j; ++i) taken = taken || order[i] == value;
        } while (taken);
        order[j] = value;
    }
}
