// FreeType faces, sizes and glyphs, made the way the Qt window draws its text
// (no antialiasing, full hinting for monochrome, no kerning), so that the
// headless pictures and the window's dialogs show the same glyphs.
#include "platform/fonts/FontFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <utility>

namespace plat {

struct FontFace {
    FT_Face ft = nullptr;
    // Glyphs whose hinting program fails are hinted by FreeType's own
    // hinter from then on, as Qt does.
    bool autoHint = false;
    std::map<int, std::unique_ptr<SizedFace>> sizes;
};

namespace {

// Glyph bitmaps are kept up to this pixel size; larger text is rare and its
// bitmaps big.
constexpr int kMaxKeptBitmapSize = 128;
// Above this size glyphs are measured and drawn from their outlines
// unhinted, as the Qt window draws such text as outlines rather than from
// its glyph cache.
constexpr int kMaxHintedSize = 64;

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return FT_Library(nullptr);
        // As in Qt: CFF outlines are darkened at small sizes.
        FT_Bool noDarkening = false;
        FT_Property_Set(l, "cff", "no-stem-darkening", &noDarkening);
        return l;
    }();
    return lib;
}

// The Unicode map Qt picks: the last Unicode one, else a Latin-1 one.
void chooseCharmap(FT_Face face) {
    FT_CharMap chosen = nullptr;
    for (int i = 0; i < face->num_charmaps; ++i) {
        FT_CharMap cm = face->charmaps[i];
        if (cm->encoding == FT_ENCODING_UNICODE) chosen = cm;
        else if ((cm->encoding == FT_ENCODING_APPLE_ROMAN || cm->encoding == FT_ENCODING_ADOBE_LATIN_1) &&
                 (!chosen || chosen->encoding != FT_ENCODING_UNICODE))
            chosen = cm;
    }
    if (chosen) FT_Set_Charmap(face, chosen);
}

bool hasTable(FT_Face face, FT_ULong tag) {
    FT_ULong length = 0;
    return FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, tag, 0, nullptr, &length) == 0 && length > 0;
}

// Font units to whole pixels the way Qt's metrics do it: rounded to 26.6
// first, then to whole pixels (which can differ from rounding once).
int roundedPixels(double units, int pixelSize, double unitsPerEm) {
    const auto fixed = static_cast<int64_t>(std::floor(units * pixelSize / unitsPerEm * 64.0 + 0.5));
    return static_cast<int>(((fixed + 32) & ~int64_t(63)) / 64);
}

// Ascent and descent of the text cell: the font's OS/2 line metrics (the
// Windows ones unless the font asks for the typographic ones), else its hhea
// ones; fonts with bitmap strikes keep FreeType's size metrics.
void setCellMetrics(SizedFace& s) {
    FT_Face face = s.face->ft;
    const FT_Size_Metrics& m = face->size->metrics;
    auto round26 = [](FT_Pos v) { return static_cast<int>(((v + 32) & ~FT_Pos(63)) / 64); };
    s.ascent = round26(m.ascender);
    s.descent = round26(-m.descender);
    if (hasTable(face, TTAG_EBLC) || hasTable(face, TTAG_CBLC) || hasTable(face, TTAG_bdat)) return;
    const double unitsPerEm = FT_IS_SCALABLE(face) ? face->units_per_EM : m.y_ppem;
    if (unitsPerEm <= 0) return;
    const int px = s.pixelSize;
    // Larger values would overflow Qt's 26.6 numbers; it keeps what it had.
    const int64_t limit = std::numeric_limits<int>::max() / (int64_t(px) * 64);
    if (auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        const int a = hhea->Ascender, d = hhea->Descender, gap = hhea->Line_Gap;
        if (!(a == 0 && d == 0) && a <= limit && d <= limit && gap <= limit) {
            s.ascent = roundedPixels(a, px, unitsPerEm);
            s.descent = roundedPixels(-d, px, unitsPerEm);
        }
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (!os2 || os2->version == 0xFFFF) return;
    constexpr unsigned kUseTypoMetrics = 0x80;
    if (os2->fsSelection & kUseTypoMetrics) {
        const int a = os2->sTypoAscender, d = os2->sTypoDescender, gap = os2->sTypoLineGap;
        if ((a == 0 && d == 0) || a > limit || d > limit || gap > limit) return;
        s.ascent = roundedPixels(a, px, unitsPerEm);
        s.descent = roundedPixels(-d, px, unitsPerEm);
    } else {
        const int a = os2->usWinAscent, d = os2->usWinDescent;
        if ((a == 0 && d == 0) || a > limit || d > limit) return;
        s.ascent = roundedPixels(a, px, unitsPerEm);
        s.descent = roundedPixels(d, px, unitsPerEm);
    }
}

// Bitmap-only faces have fixed sizes: the nearest height (then width).
bool selectNearestStrike(FT_Face face, int pixelSize) {
    if (face->num_fixed_sizes <= 0) return false;
    const FT_Pos want = FT_Pos(pixelSize) * 64;
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const FT_Pos d = std::abs(want - face->available_sizes[i].y_ppem);
        const FT_Pos bestD = std::abs(want - face->available_sizes[best].y_ppem);
        const bool closerWidth = std::abs(want - face->available_sizes[i].x_ppem) <
                                 std::abs(want - face->available_sizes[best].x_ppem);
        if (d < bestD || (d == bestD && closerWidth)) best = i;
    }
    return FT_Select_Size(face, best) == 0;
}

FT_Error loadGlyph(SizedFace& s, unsigned index) {
    FontFace& f = *s.face;
    FT_Face face = f.ft;
    FT_Activate_Size(static_cast<FT_Size>(s.ftSize));
    FT_Set_Transform(face, nullptr, nullptr);
    FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH;
    if (s.pixelSize > kMaxHintedSize) flags |= FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;
    else flags |= FT_LOAD_TARGET_MONO;
    if (f.autoHint) flags |= FT_LOAD_FORCE_AUTOHINT;
    FT_Error err = FT_Load_Glyph(face, index, flags);
    if (err && (flags & FT_LOAD_NO_BITMAP)) {
        flags &= ~FT_LOAD_NO_BITMAP;
        err = FT_Load_Glyph(face, index, flags);
    }
    if (err == FT_Err_Too_Few_Arguments) {
        // A fault of the font's hinting program: this glyph without it.
        err = FT_Load_Glyph(face, index, flags | FT_LOAD_FORCE_AUTOHINT);
    } else if (err == FT_Err_Execution_Too_Long) {
        f.autoHint = true;
        err = FT_Load_Glyph(face, index, flags | FT_LOAD_FORCE_AUTOHINT);
    }
    return err;
}

void renderInto(FT_GlyphSlot slot, GlyphBitmap& out) {
    out = GlyphBitmap{};
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_MONO || b.width == 0 || b.rows == 0 || !b.buffer) return;
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.width = static_cast<int>(b.width);
    out.rows = static_cast<int>(b.rows);
    out.pitch = (out.width + 7) / 8;
    out.bits.resize(size_t(out.pitch) * out.rows);
    // FreeType's rows may run bottom-up (a negative pitch).
    for (int y = 0; y < out.rows; ++y) {
        const uint8_t* row = b.pitch >= 0 ? b.buffer + ptrdiff_t(y) * b.pitch : b.buffer + ptrdiff_t(out.rows - 1 - y) * -b.pitch;
        std::memcpy(out.bits.data() + size_t(y) * out.pitch, row, out.pitch);
    }
}

}  // namespace

FontFace* openFontFace(const std::string& path, int index) {
    static auto& faces = *new std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>>;
    auto key = std::make_pair(path, index);
    if (auto it = faces.find(key); it != faces.end()) return it->second.get();
    FontFace* made = nullptr;
    FT_Face ft = nullptr;
    if (library() && index >= 0 && FT_New_Face(library(), path.c_str(), index, &ft) == 0) {
        chooseCharmap(ft);
        auto face = std::make_unique<FontFace>();
        face->ft = ft;
        made = face.get();
        faces.emplace(std::move(key), std::move(face));
    } else {
        faces.emplace(std::move(key), nullptr);  // not tried again
    }
    return made;
}

std::string familyName(const FontFace& face) { return face.ft->family_name ? face.ft->family_name : ""; }

std::string fontFileFamily(const std::string& path, int index) {
    FT_Face ft = nullptr;
    if (!library() || index < 0 || FT_New_Face(library(), path.c_str(), index, &ft) != 0) return "";
    std::string family = ft->family_name ? ft->family_name : "";
    FT_Done_Face(ft);
    return family;
}

unsigned glyphIndex(FontFace& face, char32_t c) {
    unsigned g = FT_Get_Char_Index(face.ft, c);
    // Fonts without a tab or a no-break space draw those as a space.
    if (g == 0 && (c == 0x09 || c == 0xA0)) g = FT_Get_Char_Index(face.ft, 0x20);
    return g;
}

SizedFace* sizedFace(FontFace& face, int pixelSize) {
    if (pixelSize < 1 || pixelSize > 1024) return nullptr;
    auto it = face.sizes.find(pixelSize);
    if (it != face.sizes.end()) return it->second.get();
    std::unique_ptr<SizedFace> made;
    FT_Size size = nullptr;
    if (FT_New_Size(face.ft, &size) == 0) {
        FT_Activate_Size(size);
        const bool ok = FT_IS_SCALABLE(face.ft) ? FT_Set_Char_Size(face.ft, FT_F26Dot6(pixelSize) * 64, FT_F26Dot6(pixelSize) * 64, 0, 0) == 0
                                                : selectNearestStrike(face.ft, pixelSize);
        if (ok) {
            made = std::make_unique<SizedFace>();
            made->face = &face;
            made->pixelSize = pixelSize;
            made->ftSize = size;
            setCellMetrics(*made);
        } else {
            FT_Done_Size(size);
        }
    }
    SizedFace* result = made.get();
    face.sizes.emplace(pixelSize, std::move(made));
    return result;
}

const Glyph& glyph(SizedFace& s, unsigned index) {
    auto [it, fresh] = s.glyphs.try_emplace(index);
    Glyph& g = it->second;
    if (!fresh) return g;
    g.rendered = s.pixelSize <= kMaxKeptBitmapSize;  // even when empty
    if (loadGlyph(s, index) != 0) return g;
    FT_GlyphSlot slot = s.face->ft->glyph;
    g.advance = static_cast<int>(((slot->advance.x + 32) & ~FT_Pos(63)) / 64);
    if (g.rendered) renderInto(slot, g.bitmap);
    return g;
}

const GlyphBitmap& glyphBitmap(SizedFace& s, unsigned index, GlyphBitmap& scratch) {
    const Glyph& g = glyph(s, index);
    if (g.rendered) return g.bitmap;
    scratch = GlyphBitmap{};
    if (loadGlyph(s, index) == 0) renderInto(s.face->ft->glyph, scratch);
    return scratch;
}

}  // namespace plat
