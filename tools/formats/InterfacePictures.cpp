// Interface pictures drawn from code.
#include "tools/formats/InterfacePictures.h"

#include "platform/files/Codepage.h"
#include "platform/pixels/Picture.h"
#include "tools/formats/BmpFormat.h"

#include <algorithm>

namespace gamefile {

// Moves the point to the nearest spot of the inner rectangle that holds the corner centres, then
// compares squared distances. With w = 24 and r = 4 the centres lie at x = 4 and x = 19, so both
// sides round alike. Pixel (0, 0) gives 16 + 16 = 32 > 16 and is outside, while (2, 1) gives 4 + 9
// = 13 and is inside. Away from the corners one distance is 0 and the other at most r, so straight
// sides stay whole.
bool roundedOutside(int x, int y, int w, int h, int r) {
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy > r * r;
}

// A frame with rounded corners: a dark band, a light inner line, lime inside.
Bytes framePicture(int w, int h, int radius, uint32_t band, uint32_t line, int bandWidth) {
    return makeBmp(w, h, [=](int x, int y) -> uint32_t {
        if (roundedOutside(x, y, w, h, radius)) return kLime;
        // Distance to the nearest side, 0 on the outermost pixels. With bandWidth 3 the distances
        // 0 to 2 are band, 3 is the line and 4 onwards is lime.
        const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
        if (edge < bandWidth) return band;
        if (edge == bandWidth) return line;
        return kLime;
    });
}

namespace {

// The click-wait indicator: a downward triangle on black (it is drawn with OR).
Bytes indicator() {
    return makeBmp(20, 20, [](int x, int y) -> uint32_t {
        // The triangle starts at y = 6, where half = 8 gives x = 2..17, and loses one pixel on
        // each side per row down to x = 9..10 at y = 13. Row 8 gives the empty range 10..9. Black
        // leaves the destination unchanged under OR.
        const int row = y - 6;
        if (row < 0 || row > 8) return 0x000000;
        const int half = 8 - row;
        return (x >= 10 - half && x <= 9 + half) ? (row == 0 ? 0xFFF0C0 : 0xF0C060) : 0x000000;
    });
}

// The three text-window buttons: 24 x 20 with a glyph.
enum class Glyph { Skip, Menu, Screen };

bool glyphAt(Glyph g, int x, int y) {
    switch (g) {
    case Glyph::Skip: {  // two right-pointing triangles
        // Distance from the middle, which lies between rows 9 and 10: both give 1, and rows 5 and
        // 14 give 5. The triangles are therefore 6 pixels wide in the middle and 2 at the ends.
        const int dy = y < 10 ? 10 - y : y - 9;
        auto tri = [&](int left) { return x >= left && x < left + 7 - dy && dy <= 5; };
        return tri(5) || tri(12);
    }
    case Glyph::Menu:  // three bars
        return x >= 6 && x < 18 && (y == 6 || y == 7 || y == 10 || y == 11 || y == 14 || y == 15);
    case Glyph::Screen:  // a screen outline
        return ((x == 5 || x == 18) && y >= 5 && y <= 15) || ((y == 5 || y == 15) && x >= 5 && x <= 18);
    }
    return false;
}

// The glyph coordinates are fixed for a 24 x 20 plate, so a change of size here needs new ones in
// glyphAt.
Bytes button(Glyph g, bool on) {
    const uint32_t ground = on ? 0x5870B0 : 0x283048;
    const uint32_t ink = on ? 0xFFFFFF : 0x98A0B8;
    return makeBmp(24, 20, [=](int x, int y) -> uint32_t {
        if (roundedOutside(x, y, 24, 20, 4)) return kLime;
        return glyphAt(g, x, y) ? ink : ground;
    });
}

}  // namespace

std::map<std::string, Bytes> interfacePictures() {
    std::map<std::string, Bytes> files;
    files["textwindow.bmp"] = framePicture(696, 140, 10, 0x1C2848, 0xA8B8E0, 3);
    files["selectwindow.bmp"] = framePicture(600, 60, 8, 0x5A4020, 0xE0C080, 2);
    files["cur.bmp"] = indicator();
    // The numbers do not follow the order of the enum: b1 is Menu, b2 is Skip and b3 is Screen.
    files["textwindow_b1_on.bmp"] = button(Glyph::Menu, true);
    files["textwindow_b1_off.bmp"] = button(Glyph::Menu, false);
    files["textwindow_b2_on.bmp"] = button(Glyph::Skip, true);
    files["textwindow_b2_off.bmp"] = button(Glyph::Skip, false);
    files["textwindow_b3_on.bmp"] = button(Glyph::Screen, true);
    files["textwindow_b3_off.bmp"] = button(Glyph::Screen, false);
    return files;
}

// px must hold at least w * h entries in row order; nothing here checks it.
Bytes pixelsToBmp(int w, int h, const Pixels& px) {
    return makeBmp(w, h, [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; });
}

// Text drawn with the player's fonts into the pixels (no antialiasing, so
// the colours stay exact).
void drawLabel(Pixels& px, int w, int h, int x, int y, const char* utf8, int size, uint32_t rgb, bool mincho) {
    plat::Picture picture(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint32_t c = px[static_cast<size_t>(row) * w + col];
            // The picture keeps red in the low byte, so red and blue change places: 0xF0E0B0 is
            // stored as 0xB0E0F0.
            picture.setPixel(col, row, ((c >> 16) & 0xFF) | (c & 0xFF00) | ((c & 0xFF) << 16));
        }
    picture.brushClear = true;
    picture.font.name = plat::cp932(mincho ? "ＭＳ明朝" : "ＭＳ Ｐゴシック");
    picture.font.height = size;
    picture.font.colour = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    const std::string text = plat::cp932(utf8);
    // Measured only after the font is set, since the width depends on it. A text 80 wide in a
    // picture 200 wide starts at x = 60.
    if (x < 0) x = (w - picture.textWidth(text)) / 2;
    picture.textOut(x, y, text);
    // The second pass, one pixel to the right, thickens the strokes without adding a colour.
    picture.textOut(x + 1, y, text);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            const uint32_t c = picture.pixel(col, row);
            // Swaps red and blue back, so pixels the text did not touch regain their 0xRRGGBB
            // value and lime still equals kLime.
            px[static_cast<size_t>(row) * w + col] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
        }
}

// A button of the title or the story: a label on a rounded plate.
Bytes labelButton(int w, int h, const char* utf8, bool on) {
    Pixels px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t c = roundedOutside(x, y, w, h, 10) ? kLime : (on ? 0xF0E0B0 : 0x1C2848);
            const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            // The lime test keeps the two-pixel rim from painting over the cut corners.
            if (c != kLime && edge < 2) c = on ? 0xFFFFFF : 0xA8B8E0;
            px[static_cast<size_t>(y) * w + x] = c;
        }
    // The plate must be finished first, because drawLabel draws onto the pixels it is given. The
    // -1 asks for centring, and a height of 40 puts the text at y = 8.
    drawLabel(px, w, h, -1, (h - 22) / 2 - 1, utf8, 22, on ? 0x1C2848 : 0xFFFFFF, false);
    return pixelsToBmp(w, h, px);
}

}  // namespace gamefile
