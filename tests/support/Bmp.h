// Small BMP pictures and the interface data a game needs to start, made in
// memory for test fixtures. Colours are 0xRRGGBB.
#pragma once

#include "tools/formats/BmpFormat.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mt {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kLime = 0x00FF00;  // the interface pictures' transparent colour

// The general writers live with the game-file formats.
using gamefile::bayer8;
using gamefile::makeBmp;
using gamefile::makeFadePatterns;
using gamefile::makeMonoBmp;
using gamefile::makeTileOrder;

// One colour all over.
Bytes makeSolidBmp(int w, int h, uint32_t rgb);

// A sprite on a lime ground: lime everywhere except the rectangle inset by
// `margin` pixels from each edge, which is `rgb`.
Bytes makeSpriteBmp(int w, int h, uint32_t rgb, int margin);

// A frame: a border `border` pixels wide in `rgb`, lime inside.
Bytes makeFrameBmp(int w, int h, uint32_t rgb, int border);

// The archive members every game needs to start, with these sizes:
//   textwindow.bmp    696 x 140, border 4 px 0x203060, lime inside
//   cur.bmp           20 x 20, 0xFFE040
//   selectwindow.bmp  500 x 60, border 3 px 0x806020, lime inside
//   textwindow_b1_on.bmp / _off.bmp   24 x 20, 0xFF4040 / 0x802020
//   textwindow_b2_on.bmp / _off.bmp   24 x 20, 0x4040FF / 0x202080
//   textwindow_b3_on.bmp / _off.bmp   24 x 20, 0xFFFF40 / 0x808020
//   feadpat.dat, bindat.dat as above.
std::map<std::string, Bytes> standardInterface();

// The solid colours of the six button pictures, by member name.
const std::map<std::string, uint32_t>& buttonColours();

// An 8-bit RLE picture with a grey palette: every row painted with colour 1
// in runs of at most 255 pixels, or, when `paint` is false, no code but the
// end of the picture (a file of about a kilobyte whatever its size).
Bytes makeRle8Bmp(int w, int h, bool paint);

}  // namespace mt
