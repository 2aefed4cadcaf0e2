// The window benchmark's backgrounds, added to the demo's interface pictures:
//   window_watch_pictures OUTDIR
// Two 800 x 600 pictures that differ in every pixel, so that every strip of
// a transition between them changes the screen.
#include "tools/formats/BmpFormat.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

bool write(const std::string& path, const gamefile::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_watch_pictures OUTDIR\n");
        return 2;
    }
    const std::string out = argv[1];
    const auto warm = gamefile::makeBmp(800, 600, [](int x, int y) {
        return uint32_t(0x80 + x * 0x7F / 799) << 16 | uint32_t(0x30 + y * 0x40 / 599) << 8 | 0x20u;
    });
    const auto cold = gamefile::makeBmp(800, 600, [](int x, int y) {
        return uint32_t(0x10 + y * 0x30 / 599) << 16 | uint32_t(0x40 + x * 0x40 / 799) << 8 | 0xC0u;
    });
    if (!write(out + "/ww_warm.bmp", warm) || !write(out + "/ww_cold.bmp", cold)) {
        std::fprintf(stderr, "window_watch_pictures: cannot write into %s\n", out.c_str());
        return 1;
    }
    return 0;
}
