// Pictures whose every pixel tells where it is in its picture, for the
// end-to-end tests of backgrounds and screen effects: a shot then shows
// which part of the picture is where on the screen.
#pragma once

#include "tests/support/Bmp.h"
#include "tests/support/HeadlessRun.h"

#include <QImage>
#include <QJsonObject>

#include <cstdint>

namespace picturetest {

// x in red and the low bits of blue, y in green and the high bits of blue.
inline uint32_t placeColour(int x, int y) {
    return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t((x >> 8) | ((y >> 8) << 4));
}
inline int placeX(uint32_t c) { return int((c >> 16) & 0xFF) | int((c & 0x0F) << 8); }
inline int placeY(uint32_t c) { return int((c >> 8) & 0xFF) | int(((c >> 4) & 0x0F) << 8); }

inline mt::Bytes placePicture(int w, int h) { return mt::makeBmp(w, h, placeColour); }

// Where the picture's top-left corner is on the screen, read at (x, y).
inline int shownRow(const QImage& shot, int x, int y) { return placeY(mt::pixelAt(shot, x, y)) - y; }
inline int shownColumn(const QImage& shot, int x, int y) { return placeX(mt::pixelAt(shot, x, y)) - x; }

// A trace line's virtual time.
inline int tOf(const QJsonObject& o) { return o["t"].toInt(); }

}  // namespace picturetest
