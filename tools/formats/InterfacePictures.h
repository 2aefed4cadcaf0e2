// The interface pictures every game needs (text window, its three buttons,
// the click-wait indicator, the choice frame) and labelled buttons, drawn
// from code. Shared by the demo's generator and `morvith-tool new`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace gamefile {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;  // 0xRRGGBB, row by row from the top

constexpr uint32_t kLime = 0x00FF00;  // transparent in interface pictures

// Whether (x, y) lies outside a w x h rectangle with corners of radius r.
bool roundedOutside(int x, int y, int w, int h, int r);

// A frame with rounded corners: a dark band, a light inner line, lime inside.
Bytes framePicture(int w, int h, int radius, uint32_t band, uint32_t line, int bandWidth);

// The start-up members: textwindow.bmp, selectwindow.bmp, cur.bmp and the
// six textwindow_bN_on/off.bmp buttons (names as in the archive).
std::map<std::string, Bytes> interfacePictures();

// Text drawn with the player's fonts into the pixels, without antialiasing
// so that lime stays exact around it. x < 0 centres it.
void drawLabel(Pixels& px, int w, int h, int x, int y, const char* utf8, int size, uint32_t rgb, bool mincho = false);

Bytes pixelsToBmp(int w, int h, const Pixels& px);

// A button of a title or story: a label on a rounded plate, lime outside.
Bytes labelButton(int w, int h, const char* utf8, bool on);

}  // namespace gamefile
