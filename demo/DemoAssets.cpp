// Generates the demo game's pictures and data tables into a folder:
//   demo_assets OUTDIR
// Every picture is drawn from code, so the demo ships no binary files and
// the output is the same on every machine.
#include "tools/formats/BmpFormat.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using gamefile::Bytes;

constexpr uint32_t kLime = 0x00FF00;  // transparent in interface pictures

// A small repeatable generator for snowflakes and the tile order.
struct Lcg {
    uint32_t x;
    uint32_t next() {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    }
};

uint32_t mix(uint32_t a, uint32_t b, int t, int range) {
    auto channel = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(ca + (cb - ca) * t / range) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

bool roundedOutside(int x, int y, int w, int h, int r) {
    const int cx = x < r ? r : (x >= w - r ? w - r - 1 : x);
    const int cy = y < r ? r : (y >= h - r ? h - r - 1 : y);
    const int dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy > r * r;
}

// A frame with rounded corners: a dark band, a light inner line, lime inside.
Bytes frame(int w, int h, int radius, uint32_t band, uint32_t line, int bandWidth) {
    return gamefile::makeBmp(w, h, [=](int x, int y) -> uint32_t {
        if (roundedOutside(x, y, w, h, radius)) return kLime;
        const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
        if (edge < bandWidth) return band;
        if (edge == bandWidth) return line;
        return kLime;
    });
}

// The click-wait indicator: a downward triangle on black (it is drawn with OR).
Bytes indicator() {
    return gamefile::makeBmp(20, 20, [](int x, int y) -> uint32_t {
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

Bytes button(Glyph g, bool on) {
    const uint32_t ground = on ? 0x5870B0 : 0x283048;
    const uint32_t ink = on ? 0xFFFFFF : 0x98A0B8;
    return gamefile::makeBmp(24, 20, [=](int x, int y) -> uint32_t {
        if (roundedOutside(x, y, 24, 20, 4)) return kLime;
        return glyphAt(g, x, y) ? ink : ground;
    });
}

// A background: a winter sky over a snowfield, with flakes.
Bytes snowScene(int w, int h, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    const int horizon = h * 2 / 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                y < horizon ? mix(0x18203C, 0x7C8CB4, y, horizon) : mix(0xC8D0E0, 0xF4F6FA, y - horizon, h - horizon);
    Lcg rng{seed};
    for (int i = 0; i < w * h / 900; ++i) {
        const int fx = static_cast<int>(rng.next() % w), fy = static_cast<int>(rng.next() % horizon);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (fx + dx < w && fy + dy < h) pixels[static_cast<size_t>(fy + dy) * w + fx + dx] = 0xFFFFFF;
    }
    return gamefile::makeBmp(w, h, [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; });
}

Bytes shuffledTileOrder() {
    std::vector<int16_t> order(1200);
    for (int i = 0; i < 1200; ++i) order[i] = static_cast<int16_t>(i);
    Lcg rng{20261214};
    for (int i = 1199; i > 0; --i) std::swap(order[i], order[rng.next() % (i + 1)]);
    return gamefile::makeTileOrder(order);
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_assets OUTDIR\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    std::map<std::string, Bytes> files;
    files["textwindow.bmp"] = frame(696, 140, 10, 0x1C2848, 0xA8B8E0, 3);
    files["selectwindow.bmp"] = frame(600, 60, 8, 0x5A4020, 0xE0C080, 2);
    files["cur.bmp"] = indicator();
    files["textwindow_b1_on.bmp"] = button(Glyph::Menu, true);
    files["textwindow_b1_off.bmp"] = button(Glyph::Menu, false);
    files["textwindow_b2_on.bmp"] = button(Glyph::Skip, true);
    files["textwindow_b2_off.bmp"] = button(Glyph::Skip, false);
    files["textwindow_b3_on.bmp"] = button(Glyph::Screen, true);
    files["textwindow_b3_off.bmp"] = button(Glyph::Screen, false);
    files["feadpat.dat"] = gamefile::makeFadePatterns();
    files["bindat.dat"] = shuffledTileOrder();
    files["bg_snow.bmp"] = snowScene(800, 600, 7);

    for (const auto& [name, bytes] : files) {
        if (!writeFile(out / name, bytes)) {
            std::fprintf(stderr, "demo_assets: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    return 0;
}
