// Generates the demo game's pictures and data tables into a folder:
//   demo_assets OUTDIR [LOOSEDIR]
// OUTDIR receives what goes into the archive; LOOSEDIR (the game's CGDATA
// folder) the loose picture the script opens in the viewer. Every picture is
// drawn from code, so the demo ships no binary files. Labels are written
// with the player's own text drawing and fonts.
#include "platform/files/Codepage.h"
#include "platform/pixels/Picture.h"
#include "tools/formats/BmpFormat.h"
#include "tools/formats/InterfacePictures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using gamefile::Bytes;

using gamefile::kLime;
using gamefile::Pixels;
using gamefile::roundedOutside;

// A small repeatable generator for snowflakes and the tile order.
struct Lcg {
    // The whole state: equal seeds give equal sequences, so a picture comes out the same on every
    // run.
    uint32_t x;
    uint32_t next() {
        // Unsigned arithmetic wraps modulo 2^32. The low bits of such a generator repeat after
        // short cycles, so the lowest eight are dropped and results lie in 0..0xFFFFFF.
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    }
};

// Blends each colour channel linearly from a (t = 0) to b (t = range). The range must not be zero,
// and t must stay within 0..range or a channel spills into its neighbours. Halfway, t = 45 of 90,
// red 0x2A to 0xFF gives 42 + 213 * 45 / 90 = 148, the division dropping the fraction.
uint32_t mix(uint32_t a, uint32_t b, int t, int range) {
    auto channel = [&](int shift) {
        const int ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        return static_cast<uint32_t>(ca + (cb - ca) * t / range) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A background: a winter sky over a snowfield, with flakes.
Bytes snowScene(int w, int h, uint32_t seed) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    // At 600 rows the snowfield starts at row 400. The flakes are drawn modulo this value, so it
    // must not be zero.
    const int horizon = h * 2 / 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] =
                y < horizon ? mix(0x18203C, 0x7C8CB4, y, horizon) : mix(0xC8D0E0, 0xF4F6FA, y - horizon, h - horizon);
    Lcg rng{seed};
    // One flake per 900 pixels of the whole picture: 533 at 800 x 600.
    for (int i = 0; i < w * h / 900; ++i) {
        const int fx = static_cast<int>(rng.next() % w), fy = static_cast<int>(rng.next() % horizon);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (fx + dx < w && fy + dy < h) pixels[static_cast<size_t>(fy + dy) * w + fx + dx] = 0xFFFFFF;
    }
    return gamefile::makeBmp(w, h, [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x]; });
}


// ---- the story's pictures ------------------------------------------------------

Bytes toBmp(int w, int h, const Pixels& px) { return gamefile::pixelsToBmp(w, h, px); }

void label(Pixels& px, int w, int h, int x, int y, const char* utf8, int size, uint32_t rgb, bool mincho = false) {
    gamefile::drawLabel(px, w, h, x, y, utf8, size, rgb, mincho);
}

// The bounds are inclusive, so radius 14 covers 29 pixels across. Clamping the loops to the
// picture cuts off what hangs over an edge, and a centre outside is allowed.
void disc(Pixels& px, int w, int h, int cx, int cy, int r, uint32_t colour) {
    for (int y = std::max(0, cy - r); y <= std::min(h - 1, cy + r); ++y)
        for (int x = std::max(0, cx - r); x <= std::min(w - 1, cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) px[static_cast<size_t>(y) * w + x] = colour;
}

// x1 and y1 are exclusive, unlike disc's bounds: 260 to 540 paints 280 columns. Parts outside the
// picture are clipped, and reversed corners paint nothing.
void box(Pixels& px, int w, int h, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w, x1); ++x) px[static_cast<size_t>(y) * w + x] = colour;
}

// The shared backdrop of the story pictures: one gradient above the horizon, another from the
// horizon row down, then flakes. Callers paint over the result, so anything they draw hides the
// flakes behind it.
Pixels sky(int w, int h, uint32_t top, uint32_t bottom, int horizon, uint32_t groundTop, uint32_t groundBottom, uint32_t seed) {
    Pixels px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] =
                y < horizon ? mix(top, bottom, y, horizon) : mix(groundTop, groundBottom, y - horizon, std::max(1, h - horizon));
    Lcg rng{seed};
    // The count follows the sky's area alone: 800 x 420 gives 224 flakes.
    for (int i = 0; i < w * horizon / 1500; ++i) {
        const int fx = static_cast<int>(rng.next() % w), fy = static_cast<int>(rng.next() % std::max(1, horizon));
        // box does the clipping here. A flake starting on the last sky row reaches one row into
        // the ground.
        box(px, w, h, fx, fy, fx + 2, fy + 2, 0xFFFFFF);
    }
    return px;
}

// The title: a night of snow, a lantern's glow and the name of the story.
Bytes titleScreen() {
    Pixels px = sky(800, 600, 0x0A1028, 0x2A3868, 420, 0xD8E0F0, 0xF8FAFF, 11);
    // Largest disc first, since each later one covers the middle of the one before; the other way
    // round only the largest would show. At r = 90 the blend is still 0x2A3868, the sky's lowest
    // colour, and it warms towards the centre.
    for (int r = 90; r > 0; r -= 6) disc(px, 800, 600, 690, 120, r, mix(0x2A3868, 0xFFE8A0, 90 - r, 90));
    // Hides the rings of radius 36 and less, leaving those from 42 to 90 as the glow.
    disc(px, 800, 600, 690, 120, 40, 0xFFF4D0);
    label(px, 800, 600, -1, 110, "雪あかり", 72, 0xFFFFFF, true);
    label(px, 800, 600, -1, 200, "――ある冬の一日――", 26, 0xD0D8F0, true);
    return toBmp(800, 600, px);
}

// A street of small houses under snow.
Bytes street() {
    Pixels px = sky(800, 600, 0x5870A0, 0xB8C8E0, 380, 0xE8ECF4, 0xFFFFFF, 21);
    for (int i = 0; i < 6; ++i) {
        // House fronts start at x = 20, 150 and so on to 670, and the tops cycle through 240, 265
        // and 290.
        const int x = 20 + i * 130, top = 240 + (i % 3) * 25;
        // The wall ends at row 390, past the horizon at 380, so no sky shows beneath it.
        box(px, 800, 600, x, top, x + 110, 390, i % 2 ? 0x8C5A3C : 0x6E4A38);
        // The snow cap overhangs the wall by 8 pixels on both sides and ends on the row where the
        // wall begins. The last one reaches x = 788, still inside the picture.
        box(px, 800, 600, x - 8, top - 18, x + 118, top, 0xF4F6FA);
        box(px, 800, 600, x + 40, top + 40, x + 70, top + 70, 0xFFD880);
    }
    return toBmp(800, 600, px);
}

// 800 x 1200: the winter sky above a half-frozen river.
Bytes riverTall() {
    Pixels px = sky(800, 1200, 0x6C8CC8, 0xD0DCF0, 700, 0xE0E8F4, 0xF4F8FF, 31);
    for (int y = 860; y < 1060; ++y)
        for (int x = 0; x < 800; ++x) {
            // Bands of 70 ice columns in every 170, their edges moving one pixel left every three
            // rows. On row 860 y / 3 is 286, so the first whole band covers x = 54 to 123.
            const bool ice = (x + y / 3) % 170 < 70;
            // Water darkens over the 200 river rows; t runs from 0 to 199, within mix's range.
            px[static_cast<size_t>(y) * 800 + x] = ice ? 0xD8ECF8 : mix(0x3C6C9C, 0x24507C, y - 860, 200);
        }
    disc(px, 800, 1200, 160, 180, 60, 0xFFF8E0);
    return toBmp(800, 1200, px);
}

// 1600 x 600: the shopping street by the station, lanterns in a row.
Bytes townWide() {
    Pixels px = sky(1600, 600, 0x303C68, 0x8070A0, 360, 0xC8C8D8, 0xECECF4, 41);
    for (int i = 0; i < 10; ++i) {
        // Shops are 140 wide on a pitch of 160, leaving gaps of 20; the last one ends at x = 1590.
        const int x = 10 + i * 160;
        box(px, 1600, 600, x, 180, x + 140, 380, i % 3 == 0 ? 0x7A3A30 : (i % 3 == 1 ? 0x5A4A3A : 0x3C4A5A));
        box(px, 1600, 600, x + 20, 300, x + 120, 380, 0xFFE0A0);
        // Painted after the wall, which starts at row 180, so the lantern at rows 186 to 214 lies
        // on it.
        disc(px, 1600, 600, x + 70, 200, 14, 0xFF6040);
    }
    label(px, 1600, 600, 1300, 120, "駅前商店街", 40, 0xFFFFFF, true);
    return toBmp(1600, 600, px);
}

// The shrine on the hill: a red gate in the snow.
Bytes shrine() {
    Pixels px = sky(800, 600, 0x8CA4D0, 0xE4ECF8, 420, 0xF0F2F8, 0xFFFFFF, 51);
    // The top beam ends at row 150, where the posts begin.
    box(px, 800, 600, 260, 120, 540, 150, 0xC03020);
    box(px, 800, 600, 280, 175, 520, 195, 0xC03020);
    // Painted after the lower beam, so the posts cover it where they cross and it sticks out 20
    // pixels on either side. They run to row 440, 20 rows below the horizon, and so stand in the
    // snow.
    box(px, 800, 600, 300, 150, 330, 440, 0xB02818);
    box(px, 800, 600, 470, 150, 500, 440, 0xB02818);
    // Last, because it overlaps the first two rows of the top beam.
    box(px, 800, 600, 250, 112, 550, 122, 0x302020);
    return toBmp(800, 600, px);
}

// 800 x 1200: the evening sky turning to night, with stars.
Bytes skyTall() {
    // The stars are the flakes sky scatters: 533 of them, all above row 1000.
    Pixels px = sky(800, 1200, 0x060A20, 0xF0A070, 1000, 0x303848, 0x505868, 61);
    disc(px, 800, 1200, 600, 140, 36, 0xFFFCE8);
    return toBmp(800, 1200, px);
}

// A sprite on pure green (the transparent colour of sequences).
Bytes sprite(int w, int h, const std::function<uint32_t(int x, int y)>& body) {
    // The body is asked for the colour of a pixel and tests its shapes in order, so the first
    // match lies in front. It must return kLime wherever no shape matches.
    return gamefile::makeBmp(w, h, [&](int x, int y) { return body(x, y); });
}

Bytes friendSprite() {
    return sprite(160, 300, [](int x, int y) -> uint32_t {
        const int dx = x - 80;
        // The head is tested before the coat, so it wins on row 100, where the two touch.
        if (dx * dx + (y - 60) * (y - 60) <= 40 * 40) return y < 50 ? 0x382820 : 0xF8D8C0;  // head, hair
        // The coat widens by one pixel on each side every four rows, from a half-width of 20 at
        // row 100 to 69 at row 299, which still fits the 160 columns.
        if (y >= 100 && y < 300 && std::abs(dx) <= 20 + (y - 100) / 4) return y < 130 ? 0xE04050 : 0xC83040;  // scarf, coat
        return kLime;
    });
}

Bytes catSprite() {
    return sprite(120, 80, [](int x, int y) -> uint32_t {
        const int dx = x - 60, dy = y - 50;
        // Dividing dx * dx by 4 stretches the circle to twice its width: half-width 56 and
        // half-height 28, so the body spans x 4 to 116 and y 22 to 78.
        if (dx * dx / 4 + dy * dy <= 28 * 28 / 1) return 0x404040;
        // Two ears, 22 pixels either side of the middle. They are 19 columns wide at row 29 and
        // lose one on each side every two rows, down to a single column at row 11.
        if (y < 30 && (std::abs(x - 38) + (30 - y) / 2 < 10 || std::abs(x - 82) + (30 - y) / 2 < 10)) return 0x404040;
        return kLime;
    });
}

Bytes birdSprite() {
    return sprite(60, 40, [](int x, int y) -> uint32_t {
        const int dx = x - 30, dy = y - 22;
        // Doubling dy * dy flattens the circle: half-width 18, half-height 12.
        if (dx * dx + 2 * dy * dy <= 18 * 18) return y < 20 ? 0x6A5040 : 0xE8DCC8;
        // The beak overlaps the body by design of its bounds; the body is tested first, so the
        // beak shows only from x = 48.
        if (x >= 46 && x < 56 && y >= 18 && y < 22) return 0xE0A020;
        return kLime;
    });
}

Bytes snowmanSprite() {
    return sprite(140, 200, [](int x, int y) -> uint32_t {
        const int dx = x - 70;
        // The eyes are squares of 7 x 7 pixels centred at x = 56 and 84 on row 42. They are chosen
        // inside the head's test, so they cannot fall outside it.
        if (dx * dx + (y - 50) * (y - 50) <= 38 * 38) return (std::abs(dx - 14) < 4 && std::abs(y - 42) < 4) || (std::abs(dx + 14) < 4 && std::abs(y - 42) < 4) ? 0x202020 : 0xFFFFFF;
        // This circle begins at row 82 and the head ends at row 88; the head, tested earlier,
        // stays in front.
        if (dx * dx + (y - 140) * (y - 140) <= 58 * 58) return 0xF4F8FF;
        return kLime;
    });
}

// A photograph for the viewer: two figures in front of a snowman.
Bytes photo(const char* caption, uint32_t seed) {
    // The seed changes only where the flakes fall; the figures are the same in every photograph.
    Pixels px = sky(480, 360, 0x7890C0, 0xC8D4EC, 240, 0xF0F4FA, 0xFFFFFF, seed);
    disc(px, 480, 360, 240, 210, 40, 0xFFFFFF);
    disc(px, 480, 360, 240, 150, 26, 0xFFFFFF);
    box(px, 480, 360, 120, 160, 150, 300, 0xC83040);
    disc(px, 480, 360, 135, 140, 18, 0xF8D8C0);
    box(px, 480, 360, 330, 160, 360, 300, 0x3C5A8C);
    disc(px, 480, 360, 345, 140, 18, 0xF8D8C0);
    label(px, 480, 360, -1, 320, caption, 22, 0x303040, true);
    return toBmp(480, 360, px);
}

Bytes shuffledTileOrder() {
    std::vector<int16_t> order(1200);
    for (int i = 0; i < 1200; ++i) order[i] = static_cast<int16_t>(i);
    Lcg rng{20261214};
    // A Fisher-Yates shuffle: entry i swaps with one at 0..i, itself included, and is then final.
    // Since entries are only swapped, the order stays a permutation in which each of 0 to 1199
    // appears once.
    for (int i = 1199; i > 0; --i) std::swap(order[i], order[rng.next() % (i + 1)]);
    return gamefile::makeTileOrder(order);
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    // Binary mode keeps 0x0A bytes from being expanded to line ends on Windows.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in its fail state, so this one test covers opening as well
    // as writing.
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: demo_assets OUTDIR [LOOSEDIR]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    // With ec given, a failure does not throw. The code is not looked at: a folder that cannot be
    // used shows up as the first failed write.
    std::filesystem::create_directories(out, ec);

    // Keyed by file name, so an assignment below replaces an interface picture of the same name.
    std::map<std::string, Bytes> files = gamefile::interfacePictures();
    files["feadpat.dat"] = gamefile::makeFadePatterns();
    files["bindat.dat"] = shuffledTileOrder();
    files["bg_snow.bmp"] = snowScene(800, 600, 7);
    files["title.bmp"] = titleScreen();
    files["street.bmp"] = street();
    files["river_tall.bmp"] = riverTall();
    files["town_wide.bmp"] = townWide();
    files["shrine.bmp"] = shrine();
    files["sky_tall.bmp"] = skyTall();
    files["friend.bmp"] = friendSprite();
    files["cat.bmp"] = catSprite();
    files["bird.bmp"] = birdSprite();
    files["snowman.bmp"] = snowmanSprite();
    // The two pictures of a button share size and text and differ only in the last argument.
    files["btn_walk_on.bmp"] = gamefile::labelButton(200, 48, "散歩に出る", true);
    files["btn_walk_off.bmp"] = gamefile::labelButton(200, 48, "散歩に出る", false);
    files["btn_photo_on.bmp"] = gamefile::labelButton(200, 48, "冬の写真", true);
    files["btn_photo_off.bmp"] = gamefile::labelButton(200, 48, "冬の写真", false);
    files["btn_end_on.bmp"] = gamefile::labelButton(200, 48, "おわる", true);
    files["btn_end_off.bmp"] = gamefile::labelButton(200, 48, "おわる", false);
    files["btn_title_on.bmp"] = gamefile::labelButton(120, 36, "タイトルへ", true);
    files["btn_title_off.bmp"] = gamefile::labelButton(120, 36, "タイトルへ", false);
    files["photo.bmp"] = photo("去年の冬", 71);

    // Written in name order. The first failure ends the run with status 1, and files already
    // written stay; status 2 is kept for wrong arguments.
    for (const auto& [name, bytes] : files) {
        if (!writeFile(out / name, bytes)) {
            std::fprintf(stderr, "demo_assets: cannot write %s\n", (out / name).c_str());
            return 1;
        }
    }
    if (argc == 3) {
        // The votive tablet the script shows in the viewer is a loose file.
        const std::filesystem::path loose = argv[2];
        std::filesystem::create_directories(loose, ec);
        // Not added to the map, so it never lands in OUTDIR.
        if (!writeFile(loose / "ema.bmp", photo("願いごと", 81))) {
            std::fprintf(stderr, "demo_assets: cannot write %s\n", (loose / "ema.bmp").c_str());
            return 1;
        }
    }
    return 0;
}
