// Speed of the picture operations the transitions and the text window use,
// on an 800 x 600 screen. Prints microseconds per operation.
#include "platform/files/Codepage.h"
#include "platform/pixels/Picture.h"

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using plat::Picture;

namespace {

double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// Wall time and this thread's CPU time per operation: on a loaded machine
// the CPU time is the figure to compare.
void measure(const char* what, int rounds, const std::function<void()>& op) {
    op();  // warm up (fonts, caches)
    const auto start = std::chrono::steady_clock::now();
    const double cpu0 = threadCpuMicros();
    for (int i = 0; i < rounds; ++i) op();
    const double cpu = threadCpuMicros() - cpu0;
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("%-44s %10.1f us wall %10.1f us CPU\n", what, us / rounds, cpu / rounds);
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

// The same rows behind the 12-byte OS/2 header.
std::vector<uint8_t> bmp24Core(int w, int h) {
    const uint32_t row = uint32_t((w * 3 + 3) & ~3), size = 26 + row * uint32_t(h);
    std::vector<uint8_t> b(size, 0x40);
    auto put = [&](size_t at, uint32_t v, int n) { for (int i = 0; i < n; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(6, 0, 4), put(10, 26, 4), put(14, 12, 4), put(18, uint32_t(w), 2), put(20, uint32_t(h), 2);
    put(22, 1, 2), put(24, 24, 2);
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

    // Loading: the direct decoder into a picture of the same size (storage
    // reused, as a background replacing a background), into a fresh picture,
    // and the same pixels behind an OS/2 header, which go through Qt's reader.
    const std::vector<uint8_t> file = bmp24(800, 600);
    Picture reused;
    measure("load 800x600 24-bit BMP, same picture", 50, [&] { reused.loadFromBytes(file.data(), file.size()); });
    measure("load 800x600 24-bit BMP, fresh picture", 50, [&] {
        Picture p;
        p.loadFromBytes(file.data(), file.size());
    });
    // Piece by piece from the page cache, as backgrounds are read from the
    // archive and loose files.
    measure("load 800x600 24-bit BMP from pieces", 50, [&] {
        reused.loadFromPieces(file.size(), [&](uint64_t offset, uint8_t* dst, size_t n) {
            std::memcpy(dst, file.data() + offset, n);
            return true;
        });
    });
    const std::string path = "/tmp/bench_picture_" + std::to_string(getpid()) + ".bmp";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        measure("load 800x600 24-bit BMP from a file", 50, [&] { reused.loadFromFile(path); });
        std::remove(path.c_str());
    }
    const std::vector<uint8_t> os2 = bmp24Core(800, 600);
    measure("load 800x600 24-bit BMP via Qt's reader", 20, [&] {
        Picture p;
        if (!p.loadFromBytes(os2.data(), os2.size())) std::printf("refused\n");
    });
    return 0;
}
