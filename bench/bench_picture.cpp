// Speed of the picture operations the transitions and the text window use,
// on an 800 x 600 screen. Prints microseconds per operation.
#include "platform/Codepage.h"
#include "platform/Picture.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using plat::Picture;

namespace {

void measure(const char* what, int rounds, const std::function<void()>& op) {
    op();  // warm up (fonts, caches)
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) op();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-40s %10.1f us\n", what, us / rounds);
}

std::vector<uint8_t> bmp24(int w, int h) {
    const uint32_t row = uint32_t((w * 3 + 3) & ~3), size = 54 + row * uint32_t(h);
    std::vector<uint8_t> b(size, 0x40);
    auto put = [&](size_t at, uint32_t v, int n) { for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(6, 0, 4), put(10, 54, 4), put(14, 40, 4), put(18, uint32_t(w), 4), put(22, uint32_t(h), 4);
    put(26, 1, 2), put(28, 24, 2), put(30, 0, 4), put(34, 0, 4), put(38, 2835, 4), put(42, 2835, 4), put(46, 0, 4), put(50, 0, 4);
    return b;
}

}  // namespace

int main() {
    Picture screen(800, 600), background(800, 600), sprite(300, 400), pattern(8, 8);
    background.brushColour = plat::rgb(30, 60, 90);
    background.fillRect({0, 0, 800, 600});
    sprite.brushColour = plat::clLime;
    sprite.fillRect({0, 0, 300, 400});
    sprite.brushColour = plat::rgb(200, 100, 50);
    sprite.fillRect({50, 50, 250, 350});
    sprite.setTransparentColour(plat::clLime);
    sprite.transparent = true;
    for (int i = 0; i < 64; ++i) pattern.setPixel(i % 8, i / 8, i % 3 ? plat::clWhite : plat::clBlack);

    measure("copyRect 800x600 SRCCOPY", 200, [&] { screen.copyRect({0, 0, 800, 600}, background, {0, 0, 800, 600}); });
    measure("copyRect 800x1 strip (x600 = one wipe)", 20000, [&] { screen.copyRect({0, 300, 800, 301}, background, {0, 300, 800, 301}); });
    measure("draw 800x600 SRCAND", 200, [&] {
        screen.copyMode = plat::CopyMode::SrcAnd;
        screen.draw(0, 0, background);
        screen.copyMode = plat::CopyMode::SrcCopy;
    });
    measure("draw 300x400 transparent", 500, [&] { screen.draw(250, 100, sprite); });
    measure("copyRect stretched 400x300 -> 800x600", 100, [&] { screen.copyRect({0, 0, 800, 600}, background, {0, 0, 400, 300}); });
    measure("fillRect 800x600 pattern brush", 200, [&] {
        screen.brushPattern = &pattern;
        screen.fillRect({0, 0, 800, 600});
        screen.brushPattern = nullptr;
    });
    measure("copy-on-write detach 800x600", 200, [&] {
        Picture copy = background;
        copy.setPixel(0, 0, plat::clWhite);
    });

    Picture text(696, 100);
    text.font.name = plat::cp932("ＭＳ Ｐゴシック");
    text.font.height = 22;
    text.font.colour = plat::clWhite;
    text.brushClear = true;
    const std::string line = plat::cp932("注文の多い料理店の扉には、こう書いてありました。");
    measure("textOut one message line", 500, [&] { text.textOut(10, 10, line); });
    measure("textWidth one message line", 2000, [&] { (void)text.textWidth(line); });

    const std::vector<uint8_t> file = bmp24(800, 600);
    measure("load 800x600 24-bit BMP", 50, [&] {
        Picture p;
        p.loadFromBytes(file.data(), file.size());
    });
    return 0;
}
