// Finding font files: the IPA folder first, fontconfig for the rest.
#include "platform/fonts/FontFiles.h"

#include "platform/fonts/FontFaces.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace plat {

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

std::string folded(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), foldAscii);
    return s;
}

bool sameFamily(const std::string& a, const std::string& b) { return folded(a) == folded(b); }

// Sorted names of the entries of a folder that pass `keep`; none when it
// cannot be read.
template <class Keep>
std::vector<std::filesystem::path> sortedEntries(const std::filesystem::path& dir, Keep keep) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (keep(*it)) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// ---- fontconfig, used only for fonts outside the IPA folder ----------------

bool fontconfigReady() {
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

std::string patternString(FcPattern* p, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    return FcPatternGetString(p, object, n, &value) == FcResultMatch && value ? reinterpret_cast<const char*>(value) : "";
}

int patternInt(FcPattern* p, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(p, object, 0, &value);
    return value;
}

std::optional<FontFile> fileOf(FcPattern* p, std::string family) {
    std::string path = patternString(p, FC_FILE);
    if (path.empty()) return std::nullopt;
    return FontFile{std::move(path), patternInt(p, FC_INDEX, 0), std::move(family)};
}

// The regular style among fonts of one family: upright, then the weight and
// width nearest to normal.
FcPattern* regularStyle(const std::vector<FcPattern*>& fonts) {
    FcPattern* best = nullptr;
    auto distance = [](FcPattern* p) {
        const int slant = patternInt(p, FC_SLANT, FC_SLANT_ROMAN) == FC_SLANT_ROMAN ? 0 : 1;
        return std::make_tuple(slant, std::abs(patternInt(p, FC_WEIGHT, FC_WEIGHT_REGULAR) - FC_WEIGHT_REGULAR),
                               std::abs(patternInt(p, FC_WIDTH, FC_WIDTH_NORMAL) - FC_WIDTH_NORMAL));
    };
    for (FcPattern* p : fonts)
        if (!best || distance(p) < distance(best)) best = p;
    return best;
}

// Whether a font is listed under `family` as Qt lists fonts: by its first
// name, or by another name of the same language that comes with a style name
// of its own (a subfamily such as "DejaVu Sans Condensed"). Other names are
// aliases, which the Qt window never treated as installed families.
bool listedUnder(FcPattern* p, const std::string& family) {
    if (sameFamily(patternString(p, FC_FAMILY), family)) return true;
    const std::string lang0 = patternString(p, FC_FAMILYLANG), style0 = patternString(p, FC_STYLE);
    for (int k = 1;; ++k) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(p, FC_FAMILY, k, &name) != FcResultMatch) return false;
        if (!sameFamily(reinterpret_cast<const char*>(name), family)) continue;
        std::string lang = patternString(p, FC_FAMILYLANG, k), style = patternString(p, FC_STYLE, k);
        if (lang.empty()) lang = lang0;
        if (style.empty()) style = style0;
        return lang == lang0 && style != style0;
    }
}

FcFontSet* listFonts(FcPattern* pattern) {
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                       static_cast<char*>(nullptr));
    FcFontSet* set = os ? FcFontList(nullptr, pattern, os) : nullptr;
    if (os) FcObjectSetDestroy(os);
    return set;
}

std::optional<FontFile> fontconfigFamily(const std::string& family) {
    if (family.empty() || !fontconfigReady()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcFontSet* set = listFonts(pattern);
    FcPatternDestroy(pattern);
    if (!set) return std::nullopt;
    std::vector<FcPattern*> fonts;
    for (int i = 0; i < set->nfont; ++i)
        if (listedUnder(set->fonts[i], family)) fonts.push_back(set->fonts[i]);
    std::optional<FontFile> found;
    if (FcPattern* p = regularStyle(fonts)) found = fileOf(p, family);
    FcFontSetDestroy(set);
    return found;
}

// A family's fallback list as the Qt window builds it: fontconfig's sorted
// fonts for the family in the machine's language, each other family once.
// Each family's font (and its character set) is matched when first needed.
struct Fallback {
    std::string family;
    bool matched = false;
    FcPattern* match = nullptr;  // kept for the life of the process
};

std::vector<Fallback> fallbackFamilies(const std::string& family) {
    std::vector<Fallback> out;
    if (!fontconfigReady()) return out;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return out;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    if (FcPattern* dummy = FcPatternCreate()) {
        FcDefaultSubstitute(dummy);
        FcChar8* lang = nullptr;
        if (FcPatternGetString(dummy, FC_LANG, 0, &lang) == FcResultMatch) FcPatternAddString(pattern, FC_LANG, lang);
        FcPatternDestroy(dummy);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) return out;
    std::set<std::string> seen{folded(family)};
    for (int i = 0; i < set->nfont; ++i) {
        std::string name = patternString(set->fonts[i], FC_FAMILY);
        if (!name.empty() && seen.insert(folded(name)).second) out.push_back(Fallback{std::move(name)});
    }
    FcFontSetDestroy(set);
    return out;
}

FcPattern* matchFamily(const std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

}  // namespace

const std::vector<FontFile>& ipaFontFiles() {
    static const std::vector<FontFile> files = [] {
        std::vector<FontFile> out;
        auto ipaFolder = [](const std::filesystem::directory_entry& e) {
            std::error_code ec;
            return e.is_directory(ec) && e.path().filename().string().rfind("ipafont-", 0) == 0;
        };
        auto fontFile = [](const std::filesystem::directory_entry& e) {
            std::error_code ec;
            const std::string ext = folded(e.path().extension().string());
            return e.is_regular_file(ec) && (ext == ".ttf" || ext == ".otf");
        };
        for (const auto& folder : sortedEntries("/usr/share/fonts/opentype", ipaFolder))
            for (const auto& file : sortedEntries(folder, fontFile))
                if (std::string family = fontFileFamily(file.string()); !family.empty()) out.push_back(FontFile{file.string(), 0, family});
        return out;
    }();
    return files;
}

std::optional<FontFile> installedFamily(const std::string& family) {
    for (const FontFile& f : ipaFontFiles())
        if (sameFamily(f.family, family)) return f;
    static auto& asked = *new std::map<std::string, std::optional<FontFile>>;
    const std::string key = folded(family);
    if (auto it = asked.find(key); it != asked.end()) return it->second;
    return asked[key] = fontconfigFamily(family);
}

std::optional<FontFile> anyJapaneseFont() {
    static const std::optional<FontFile> found = []() -> std::optional<FontFile> {
        if (!fontconfigReady()) return std::nullopt;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return std::nullopt;
        FcLangSet* ja = FcLangSetCreate();
        FcLangSetAdd(ja, reinterpret_cast<const FcChar8*>("ja"));
        FcPatternAddLangSet(pattern, FC_LANG, ja);
        FcLangSetDestroy(ja);
        FcFontSet* set = listFonts(pattern);
        FcPatternDestroy(pattern);
        if (!set) return std::nullopt;
        // The first family in alphabetical order, as the Qt window took it.
        std::map<std::string, std::vector<FcPattern*>> byFamily;
        for (int i = 0; i < set->nfont; ++i)
            if (std::string name = patternString(set->fonts[i], FC_FAMILY); !name.empty())
                byFamily[folded(name)].push_back(set->fonts[i]);
        std::optional<FontFile> first;
        if (!byFamily.empty()) {
            FcPattern* p = regularStyle(byFamily.begin()->second);
            first = fileOf(p, patternString(p, FC_FAMILY));
        }
        FcFontSetDestroy(set);
        return first;
    }();
    return found;
}

std::optional<FontFile> fallbackFontWith(const std::string& family, char32_t c) {
    static auto& lists = *new std::map<std::string, std::vector<Fallback>>;
    auto it = lists.find(family);
    if (it == lists.end()) it = lists.emplace(family, fallbackFamilies(family)).first;
    for (Fallback& f : it->second) {
        if (!f.matched) {
            f.match = matchFamily(f.family);
            f.matched = true;
        }
        FcCharSet* chars = nullptr;
        if (!f.match || FcPatternGetCharSet(f.match, FC_CHARSET, 0, &chars) != FcResultMatch || !FcCharSetHasChar(chars, c))
            continue;
        auto file = fileOf(f.match, f.family);
        FontFace* face = file ? openFontFace(file->path, file->index) : nullptr;
        if (face && glyphIndex(*face, c) != 0) return file;
    }
    return std::nullopt;
}

}  // namespace plat

// GCC defines __SANITIZE_ADDRESS__ under -fsanitize=address; clang only
// answers __has_feature(address_sanitizer).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVITH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MORVITH_ASAN)
// fontconfig keeps what it reads in caches it never frees; the leak checker
// is told so here, in the file every program that draws text links, rather
// than in each test's environment.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
