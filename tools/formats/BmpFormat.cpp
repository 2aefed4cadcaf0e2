// Writers of BMP files and of the game's two data tables.
#include "tools/formats/BmpFormat.h"

namespace gamefile {

namespace {

// Keeps the low 16 bits, low byte first; put32 relies on this and writes its low half first.
void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// BITMAPFILEHEADER + BITMAPINFOHEADER (+ palette), bottom-up rows.
Bytes header(int w, int h, int bits, uint32_t paletteBytes, uint32_t imageBytes) {
    Bytes b;
    // Pixels start at byte 54 for 24-bit pictures and at 62 for 1-bit ones with their 8-byte
    // palette.
    const uint32_t dataOffset = 14 + 40 + paletteBytes;
    b.push_back('B');
    b.push_back('M');
    put32(b, dataOffset + imageBytes);
    put32(b, 0);
    put32(b, dataOffset);
    put32(b, 40);
    put32(b, static_cast<uint32_t>(w));
    // A positive height declares bottom-up rows, which is why both writers below run y from h - 1
    // down to 0.
    put32(b, static_cast<uint32_t>(h));
    put16(b, 1);
    put16(b, static_cast<uint32_t>(bits));
    put32(b, 0);  // BI_RGB
    put32(b, imageBytes);
    put32(b, 2835);  // 72 dpi
    put32(b, 2835);
    put32(b, bits == 1 ? 2 : 0);
    put32(b, 0);
    return b;
}

}  // namespace

Bytes makeBmp(int w, int h, const std::function<uint32_t(int x, int y)>& colourAt) {
    // Rows are padded to a multiple of 4 bytes: 3 pixels make 9 bytes and a stride of 12. The
    // resize after each row adds the zero padding.
    const uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    Bytes b = header(w, h, 24, 0, stride * static_cast<uint32_t>(h));
    for (int y = h - 1; y >= 0; --y) {
        const size_t rowStart = b.size();
        for (int x = 0; x < w; ++x) {
            const uint32_t c = colourAt(x, y);
            b.push_back(static_cast<uint8_t>(c));        // blue
            b.push_back(static_cast<uint8_t>(c >> 8));   // green
            b.push_back(static_cast<uint8_t>(c >> 16));  // red
        }
        b.resize(rowStart + stride, 0);
    }
    return b;
}

Bytes makeMonoBmp(int w, int h, const std::function<bool(int x, int y)>& whiteAt) {
    // Rounds up to whole 32-bit groups: 64 pixels take 8 bytes, 65 take 12.
    const uint32_t stride = ((static_cast<uint32_t>(w) + 31) / 32) * 4;
    Bytes b = header(w, h, 1, 8, stride * static_cast<uint32_t>(h));
    // The header has announced 8 palette bytes, so exactly these two entries must come before the
    // pixels.
    put32(b, 0x000000);  // index 0: black
    put32(b, 0xFFFFFF);  // index 1: white
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1.
            if (whiteAt(x, y)) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

// An 8 x 8 threshold table holding each value from 0 to 63 once; the masks repeat it beyond 8
// pixels.
int bayer8(int x, int y) {
    static const int m[8][8] = {
        {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
        {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},    {51, 19, 59, 27, 49, 17, 57, 25},
        {15, 47, 7, 39, 13, 45, 5, 37},   {63, 31, 55, 23, 61, 29, 53, 21},
    };
    return m[y & 7][x & 7];
}

// Eight 8 x 8 tiles side by side, each with 8 white pixels. A position is white in exactly one
// tile, so the eight together cover the square once. At x = 1, y = 4 the threshold is 35, and 35 /
// 8 = 4 makes it white in tile 4, at x = 33.
Bytes makeFadePatterns() {
    return makeMonoBmp(64, 8, [](int x, int y) { return bayer8(x % 8, y) / 8 == x / 8; });
}

// Always 1200 numbers, 2400 bytes. An empty order gives 0 to 1199 in sequence, and a shorter one
// repeats: {5, 7} becomes 5, 7, 5, 7 and so on. Values are not checked against the range of cells.
Bytes makeTileOrder(const std::vector<int16_t>& order) {
    Bytes b;
    for (int n = 0; n < 1200; ++n) {
        const int16_t v = order.empty() ? static_cast<int16_t>(n) : order[static_cast<size_t>(n) % order.size()];
        put16(b, static_cast<uint16_t>(v));
    }
    return b;
}

}  // namespace gamefile
