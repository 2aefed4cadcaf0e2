// The faces one canvas font draws with, and the face for each character.
#include "platform/fonts/TextFont.h"

#include "platform/fonts/FontFiles.h"

#include <map>
#include <memory>
#include <utility>

namespace plat {

namespace {

// The Japanese fonts tried, in this order, for characters a family lacks,
// before whatever fontconfig offers: a character is then drawn in a
// Japanese face rather than in some Latin font's.
constexpr const char* kJapaneseFallbacks[] = {"IPAPGothic", "IPAGothic", "IPAMincho", "IPAPMincho"};

SizedFace* sizedFamily(const std::string& family, int pixelSize) {
    const std::optional<FontFile> file = installedFamily(family);
    FontFace* face = file ? openFontFace(file->path, file->index) : nullptr;
    return face ? sizedFace(*face, pixelSize) : nullptr;
}

}  // namespace

// A family that fails to open is stored too, as a null entry, so asking again returns nullptr
// without another search. Entries are never removed and the map is never destroyed, so the
// returned pointers stay good until the process ends.
TextFont* textFontOf(const std::string& family, int pixelSize) {
    static auto& made = *new std::map<std::pair<std::string, int>, std::unique_ptr<TextFont>>;
    auto key = std::make_pair(family, pixelSize);
    if (auto it = made.find(key); it != made.end()) return it->second.get();
    std::unique_ptr<TextFont> font;
    if (SizedFace* own = family.empty() ? nullptr : sizedFamily(family, pixelSize)) {
        font = std::make_unique<TextFont>();
        font->family = family;
        font->pixelSize = pixelSize;
        font->ascent = own->ascent;
        font->descent = own->descent;
        // charGlyph relies on this: faces is never empty, and its front is the family's own face.
        font->faces.push_back(own);
        for (const char* extra : kJapaneseFallbacks)
            if (family != extra) font->unopened.push_back(extra);
    }
    TextFont* result = font.get();
    made.emplace(std::move(key), std::move(font));
    return result;
}

int cellHeightOf(const std::string& family, int pixelSize) {
    const SizedFace* s = sizedFamily(family, pixelSize);
    return s ? s->ascent + s->descent : 0;
}

// The answer is kept per character in font.chars; references into an unordered_map survive later
// insertions, so callers may hold them.
const CharGlyph& charGlyph(TextFont& font, char32_t c) {
    auto [it, fresh] = font.chars.try_emplace(c);
    CharGlyph& g = it->second;
    if (!fresh) return g;
    // Index 0 means the face lacks the character; g.size then stays null, which the steps below
    // read as "not found yet".
    auto takeFrom = [&](SizedFace* s) {
        if (unsigned index = glyphIndex(*s->face, c)) {
            g.size = s;
            g.index = index;
        }
        return g.size != nullptr;
    };
    for (SizedFace* s : font.faces)
        if (takeFrom(s)) break;
    while (!g.size && !font.unopened.empty()) {
        const std::string next = font.unopened.front();
        // Taken off the list before it is opened, so a family that cannot be opened is tried only
        // once per TextFont.
        font.unopened.erase(font.unopened.begin());
        if (SizedFace* s = sizedFamily(next, font.pixelSize)) {
            font.faces.push_back(s);
            takeFrom(s);
        }
    }
    // This face is not added to font.faces, so another missing character asks fontconfig again.
    if (!g.size) {
        if (const std::optional<FontFile> file = fallbackFontWith(font.family, c)) {
            if (FontFace* face = openFontFace(file->path, file->index)) {
                g.size = sizedFace(*face, font.pixelSize);
                g.index = glyphIndex(*face, c);
            }
        }
    }
    if (!g.size) {
        g.size = font.faces.front();
        // Set again because the fontconfig step may have stored an index although its face got no
        // size.
        g.index = 0;
    }
    g.glyph = &glyph(*g.size, g.index);
    return g;
}

}  // namespace plat
