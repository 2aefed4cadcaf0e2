// Time to show a message whose names nest: a name of 74 "％２", a nickname of
// 74 "％３" and a message of 74 "％１" fill in 74³ readings (about 2.4 MB).
// Reports the CPU milliseconds of filling the names and of the whole message
// (names, layout of the three lines shown, drawing). The target for filling
// the names is under 50 ms in a release build.
#include "bench/CpuTime.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/MessageEngine.h"
#include "text/MessageParts.h"

#include <cstdio>
#include <memory>
#include <string>

int main() {
    std::string name, nick, message;
    for (int i = 0; i < 74; ++i) {
        name += plat::cp932("％２");
        nick += plat::cp932("％３");
        message += plat::cp932("％１");
    }
    const std::string reading = plat::cp932("ゆきと");

    double start = cpuSeconds();
    const std::string filled = fillPlaceholders(message, name, nick, reading);
    const double fillMs = (cpuSeconds() - start) * 1000.0;

    plat::HeadlessHost host{plat::HeadlessOptions{}};
    const std::unique_ptr<Script> e = mt::messageEngine(host);
    e->playerName = name;
    e->playerNick = nick;
    e->playerReading = reading;
    displayMessage(*e, plat::cp932("準備"));  // fonts and the backdrop, outside the measurement

    start = cpuSeconds();
    displayMessage(*e, message);
    const double showMs = (cpuSeconds() - start) * 1000.0;

    std::printf("filled message: %zu bytes (first %02X %02X, last %02X %02X)\n", filled.size(),
                uint8_t(filled[0]), uint8_t(filled[1]), uint8_t(filled[filled.size() - 2]), uint8_t(filled.back()));
    std::printf("filling the names: %.1f ms CPU\n", fillMs);
    std::printf("showing the message (names, layout, drawing): %.1f ms CPU\n", showMs);
    return 0;
}
