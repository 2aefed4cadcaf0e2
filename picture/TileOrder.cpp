// The tile order of the tile transitions: "bindat.dat" holds 1200 signed
// 16-bit little-endian cell numbers; cell v is the 16 x 16 square at
// ((v mod 40) x 16, (v div 40) x 16).
#include "picture/PictureParts.h"

namespace picture {

std::array<int16_t, 1200> readTileOrder(plat::MemoryStream& stream) {
    std::array<int16_t, 1200> order;
    // A short table names fewer tiles; the rest come in reading order, so
    // that the transition still reveals what a whole table would.
    for (int n = 0; n < 1200; ++n) order[n] = static_cast<int16_t>(n);
    stream.seek(0);
    uint8_t bytes[2400];
    const size_t got = stream.read(bytes, sizeof bytes);
    for (size_t n = 0; 2 * n + 1 < got; ++n)
        order[n] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * n] | (bytes[2 * n + 1] << 8)));
    return order;
}

plat::Rect tileRect(int16_t v) {
    // Numbers outside 0 ... 1199 name cells beyond the 640 x 480 area (or
    // left of and above the screen, for negative ones); drawing clips them.
    const int x = (v % 40) * 16, y = (v / 40) * 16;
    return {x, y, x + 16, y + 16};
}

}  // namespace picture
