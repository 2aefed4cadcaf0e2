#include "tests/support/Bmp.h"

namespace mt {

Bytes makeSolidBmp(int w, int h, uint32_t rgb) {
    return makeBmp(w, h, [rgb](int, int) { return rgb; });
}

Bytes makeSpriteBmp(int w, int h, uint32_t rgb, int margin) {
    return makeBmp(w, h, [=](int x, int y) {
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

}  // namespace mt
