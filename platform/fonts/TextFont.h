// The fonts one canvas font draws with: its family at its pixel size, then
// the other IPA fonts and fontconfig's offer for the characters it lacks,
// and which of them draws each character.
#pragma once

#include "platform/fonts/FontFaces.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace plat {

struct CharGlyph {
    SizedFace* size = nullptr;
    unsigned index = 0;
    const Glyph* glyph = nullptr;
};

struct TextFont {
    std::string family;
    int pixelSize = 0;
    int ascent = 0, descent = 0;     // of the family's own font
    std::vector<SizedFace*> faces;   // the family's first, then the other IPA fonts opened so far
    // The IPA families after those, opened when a character is missing from
    // all before: an open face keeps several hundred KiB of its file in
    // memory, and most text never needs them.
    std::vector<std::string> unopened;
    std::unordered_map<char32_t, CharGlyph> chars;
};

// The text font of a family (as fontFamilyFor gives it) at a pixel size,
// made once; nullptr when that family cannot be opened.
TextFont* textFontOf(const std::string& family, int pixelSize);

// The cell height (ascent + descent) of a family's own font at a pixel size;
// 0 when it cannot be opened.
int cellHeightOf(const std::string& family, int pixelSize);

// The glyph a character is drawn with: from the first of the fonts that has
// it, else the family's own glyph for a missing character.
const CharGlyph& charGlyph(TextFont& font, char32_t c);

}  // namespace plat
