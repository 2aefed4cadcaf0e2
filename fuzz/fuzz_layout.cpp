// A message on arbitrary CP932 bytes: the input holds the name, nickname,
// reading and message, separated by zero bytes, each cut to what the program
// can hold (a token of 299 bytes; the reading's field of 14). The names fill
// in, the lines are laid out and drawn, and the indicator is placed.
#include "engine/Operations.h"
#include "fuzz/FuzzGame.h"
#include "tests/support/MessageEngine.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string parts[4];
    size_t part = 0;
    for (size_t i = 0; i < size && part < 4; ++i) {
        if (data[i] == 0) {
            ++part;
            continue;
        }
        parts[part] += static_cast<char>(data[i]);
    }
    const size_t limits[4] = {299, 299, 14, 299};
    for (size_t i = 0; i < 4; ++i) parts[i].resize(std::min(parts[i].size(), limits[i]));

    static std::unique_ptr<plat::HeadlessHost> host = fuzz::makeHost();
    static std::unique_ptr<Script> e = mt::messageEngine(*host);
    e->playerName = parts[0];
    e->playerNick = parts[1];
    e->playerReading = parts[2];
    e->textWindowCached = (size % 2) == 0;
    displayMessage(*e, parts[3]);
    cursorBlink(*e);
    cursorBlink(*e);
    closeTextWindow(*e);
    return 0;
}
