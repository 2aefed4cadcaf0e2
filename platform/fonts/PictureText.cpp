// Text on pictures: glyphs rendered by FreeType without antialiasing, in the
// fonts of FontMap, placed and measured as Qt placed them when it drew the text.
#include "platform/files/Codepage.h"
#include "platform/fonts/FontMap.h"
#include "platform/pixels/Picture.h"
#include "platform/fonts/TextFont.h"

#include <algorithm>
#include <string>

namespace plat {

namespace {

// The characters of CP932 text (cp932ToUtf8 always gives valid UTF-8).
std::u32string characters(const std::string& cp932) {
    const std::string utf8 = cp932ToUtf8(cp932);
    std::u32string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (i + length > utf8.size()) break;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += length;
    }
    return out;
}

// Tabs move on to the next multiple of this many pixels from the start of
// the text, as Qt laid them out.
constexpr int64_t kTabStop = 80;

// Calls place(glyph, x) for each character drawn, x from the start of the
// text; returns the text's width. Line and page breaks take no room and draw
// nothing; other control characters draw the font's missing-glyph box.
template <class Place>
int64_t layOut(TextFont& font, const std::u32string& text, Place place) {
    int64_t x = 0;
    for (char32_t c : text) {
        switch (c) {
        case U'\t': x += kTabStop - x % kTabStop; continue;
        case U'\n':
        case U'\f':
        case U'\r': continue;
        default: break;
        }
        const CharGlyph& g = charGlyph(font, c);
        place(g, x);
        x += g.glyph->advance;
    }
    return x;
}

// A glyph's set bits in `colour`, its pen position at (x, baseline), clipped
// to the w x h pixels.
void blit(uint32_t* pixels, int w, int h, const GlyphBitmap& b, int64_t x, int64_t baseline, uint32_t colour) {
    const int64_t left = x + b.left, top = baseline - b.top;
    const int64_t x0 = std::max<int64_t>(0, left), x1 = std::min<int64_t>(w, left + b.width);
    const int64_t y0 = std::max<int64_t>(0, top), y1 = std::min<int64_t>(h, top + b.rows);
    for (int64_t y = y0; y < y1; ++y) {
        const uint8_t* row = b.bits.data() + size_t(y - top) * b.pitch;
        uint32_t* d = pixels + size_t(y) * w;
        for (int64_t px = x0; px < x1; ++px) {
            const int64_t i = px - left;
            if (row[i >> 3] & (0x80 >> (i & 7))) d[px] = colour;
        }
    }
}

}  // namespace

void Picture::textOut(int x, int y, const std::string& cp932) {
    if (empty() || cp932.empty()) return;
    TextFont* tf = textFontFor(font);
    if (!tf) return;
    const std::u32string text = characters(cp932);
    const int64_t width = layOut(*tf, text, [](const CharGlyph&, int64_t) {});
    const int64_t height = tf->ascent + tf->descent;
    // Entirely outside: nothing to draw.
    if (x >= w_ || y >= h_ || int64_t(x) + width <= 0 || int64_t(y) + height <= 0) return;

    detach();
    uint32_t* pixels = px_->data();
    if (!brushClear) {
        const uint32_t brush = wordFromColour(brushColour);
        const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(w_, int64_t(x) + width);
        const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(h_, int64_t(y) + height);
        for (int64_t row = y0; row < y1; ++row) std::fill(pixels + row * w_ + x0, pixels + row * w_ + x1, brush);
    }
    const uint32_t ink = wordFromColour(font.colour);
    const int64_t baseline = int64_t(y) + tf->ascent;
    GlyphBitmap scratch;
    // The rows the glyphs reach: a glyph may stand out of its cell, and
    // every row written must be recorded (the screen is updated from the
    // recorded areas only).
    int64_t inkTop = y, inkBottom = y;
    layOut(*tf, text, [&](const CharGlyph& g, int64_t at) {
        const GlyphBitmap& b = glyphBitmap(*g.size, g.index, scratch);
        blit(pixels, w_, h_, b, int64_t(x) + at, baseline, ink);
        if (b.rows > 0 && b.width > 0) {
            inkTop = std::min(inkTop, baseline - b.top);
            inkBottom = std::max(inkBottom, baseline - b.top + b.rows);
        }
    });
    // Keep the unused byte at 0xFF on every row the text may have touched.
    const int y0 = std::max(0, y), y1 = int(std::min<int64_t>(h_, int64_t(y) + height + tf->descent + 2));
    // A cell's height above it counts as drawn too, as it always has.
    written(0, std::max<int64_t>(0, std::min<int64_t>(int64_t(y) - height, inkTop)), w_,
            std::max<int64_t>(y1, std::min<int64_t>(h_, inkBottom)));
    for (int row = y0; row < y1; ++row) {
        uint32_t* d = pixels + size_t(row) * w_;
        for (int i = 0; i < w_; ++i) d[i] |= 0xFF000000u;
    }
}

int Picture::textWidth(const std::string& cp932) const {
    if (cp932.empty()) return 0;
    TextFont* tf = textFontFor(font);
    if (!tf) return 0;
    return int(layOut(*tf, characters(cp932), [](const CharGlyph&, int64_t) {}));
}

int Picture::textHeight(const std::string& cp932) const {
    (void)cp932;  // the cell height of the font, whatever the text
    TextFont* tf = textFontFor(font);
    return tf ? tf->ascent + tf->descent : 0;
}

}  // namespace plat
