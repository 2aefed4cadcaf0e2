// Writing the pictures and data tables a game folder holds: uncompressed
// BMP files, the fade-pattern picture "feadpat.dat" and the tile order
// "bindat.dat". Used by the demo's generator and by the tests' fixtures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace gamefile {

using Bytes = std::vector<uint8_t>;

// A 24-bit bottom-up BMP of w x h pixels, colourAt(x, y) giving each pixel
// as 0xRRGGBB (y = 0 is the top row).
Bytes makeBmp(int w, int h, const std::function<uint32_t(int x, int y)>& colourAt);

// A 1-bit BMP of w x h pixels, palette black (0) and white (1); whiteAt
// says which pixels are white.
Bytes makeMonoBmp(int w, int h, const std::function<bool(int x, int y)>& whiteAt);

// The value 0..63 of the classic 8 x 8 ordered-dither (Bayer) matrix.
int bayer8(int x, int y);

// "feadpat.dat": a 64 x 8 1-bit BMP (126 bytes). Cell i (columns 8i..8i+7) is
// white where bayer8(x, y) / 8 == i, so the eight patterns partition the
// 8 x 8 cell, each with 8 white pixels, and a fade through them dissolves
// evenly.
Bytes makeFadePatterns();

// "bindat.dat": 1200 signed 16-bit little-endian cell numbers; by default
// 0, 1, ..., 1199 (row by row from the top left). A shorter order repeats.
Bytes makeTileOrder(const std::vector<int16_t>& order = {});

}  // namespace gamefile
