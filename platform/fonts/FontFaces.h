// Font files opened with FreeType, and their glyphs rendered without
// antialiasing: the drawing side of the text on pictures.
//
// Every face, size and glyph is kept once made: the text window measures its
// text one character at a time, again and again. Nothing here is thread-safe;
// the font loader (FontMap.h) opens the first faces before any other thread
// uses them.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

struct FontFace;

// A rendered glyph: one bit a pixel, the leftmost in the high bit, `pitch`
// bytes a row. left / top place its top-left corner from the pen position on
// the baseline (top counts upwards).
struct GlyphBitmap {
    int left = 0, top = 0;
    int width = 0, rows = 0, pitch = 0;
    std::vector<uint8_t> bits;
};

struct Glyph {
    int advance = 0;  // whole pixels
    GlyphBitmap bitmap;
    bool rendered = false;  // false: only the advance is kept (see glyphBitmap)
};

// A face at one pixel (em) size.
struct SizedFace {
    FontFace* face = nullptr;
    int pixelSize = 0;
    int ascent = 0, descent = 0;  // the text cell above and below the baseline
    void* ftSize = nullptr;       // FT_Size
    std::unordered_map<unsigned, Glyph> glyphs;
};

// The face of a font file (index: the face in a collection); nullptr when
// FreeType cannot read it. Kept for the life of the process.
FontFace* openFontFace(const std::string& path, int index = 0);

// The family name the file gives (its English name).
std::string familyName(const FontFace& face);

// The family name of a font file, read without keeping the face: a face
// keeps its file mapped, and a family that is only listed would hold
// several hundred KiB of it in memory. Empty when FreeType cannot read it.
std::string fontFileFamily(const std::string& path, int index = 0);

// The glyph of a character in the face's Unicode map; 0 when it has none.
unsigned glyphIndex(FontFace& face, char32_t c);

// The face at a pixel size of 1 to 1024 (nullptr when FreeType refuses it).
SizedFace* sizedFace(FontFace& face, int pixelSize);

// The glyph's advance, and its bitmap where sizes are small enough to keep
// (see glyphBitmap). An unreadable glyph is empty with no advance.
const Glyph& glyph(SizedFace& size, unsigned index);

// The glyph's bitmap: the kept one, or for the large sizes rendered anew
// into `scratch`, so that huge text cannot fill the memory with glyphs.
const GlyphBitmap& glyphBitmap(SizedFace& size, unsigned index, GlyphBitmap& scratch);

}  // namespace plat
