/*
 * Builds BMP files and the start-up interface members in memory. The solid, sprite and frame
 * pictures hand makeBmp a function from a point to its colour, while the RLE picture is put
 * together byte by byte here. The button pictures take their names and colours from one shared
 * table, so the archive members and that table cannot drift apart.
 */
#include "tests/support/Bmp.h"

namespace mt {

Bytes makeSolidBmp(int w, int h, uint32_t rgb) {
    return makeBmp(w, h, [rgb](int, int) { return rgb; });
}

Bytes makeSpriteBmp(int w, int h, uint32_t rgb, int margin) {
    return makeBmp(w, h, [=](int x, int y) {
        // With w = 10 and margin = 2, x from 2 to 7 is inside; a margin of half the width or more
        // leaves only lime.
        const bool inside = x >= margin && x < w - margin && y >= margin && y < h - margin;
        return inside ? rgb : kLime;
    });
}

Bytes makeFrameBmp(int w, int h, uint32_t rgb, int border) {
    return makeBmp(w, h, [=](int x, int y) {
        const bool edge = x < border || x >= w - border || y < border || y >= h - border;
        return edge ? rgb : kLime;
    });
}

const std::map<std::string, uint32_t>& buttonColours() {
    static const std::map<std::string, uint32_t> colours = {
        {"textwindow_b1_on.bmp", 0xFF4040},  {"textwindow_b1_off.bmp", 0x802020},
        {"textwindow_b2_on.bmp", 0x4040FF},  {"textwindow_b2_off.bmp", 0x202080},
        {"textwindow_b3_on.bmp", 0xFFFF40},  {"textwindow_b3_off.bmp", 0x808020},
    };
    return colours;
}

std::map<std::string, Bytes> standardInterface() {
    std::map<std::string, Bytes> m;
    m["textwindow.bmp"] = makeFrameBmp(696, 140, 0x203060, 4);
    m["cur.bmp"] = makeSolidBmp(20, 20, 0xFFE040);
    m["selectwindow.bmp"] = makeFrameBmp(500, 60, 0x806020, 3);
    for (const auto& [name, colour] : buttonColours()) m[name] = makeSolidBmp(24, 20, colour);
    m["feadpat.dat"] = makeFadePatterns();
    m["bindat.dat"] = makeTileOrder();
    return m;
}

Bytes makeRle8Bmp(int w, int h, bool paint) {
    Bytes codes;
    if (paint) {
        for (int y = 0; y < h; ++y) {
            // A run's length must fit in one byte, so a row of 600 pixels becomes runs of 255, 255
            // and 90.
            for (int left = w; left > 0; left -= 255) {
                codes.push_back(static_cast<uint8_t>(left > 255 ? 255 : left));
                codes.push_back(1);
            }
            codes.push_back(0);
            codes.push_back(0);  // end of the row
        }
    }
    codes.push_back(0);
    codes.push_back(1);  // end of the picture
    // The two headers and the palette come to 1078 bytes; unpainted, the two end codes make the
    // whole file 1080.
    const uint32_t offset = 14 + 40 + 256 * 4;
    Bytes b(offset, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        // BMP fields are little-endian, so the lowest byte goes first.
        for (size_t i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, offset + static_cast<uint32_t>(codes.size()));
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    b[26] = 1;      // planes
    b[28] = 8;      // bits a pixel
    put32(30, 1);   // RLE8
    put32(34, static_cast<uint32_t>(codes.size()));
    for (uint32_t i = 0; i < 256; ++i) put32(54 + 4 * i, i * 0x010101u);
    b.insert(b.end(), codes.begin(), codes.end());
    return b;
}

}  // namespace mt
