// The game's font names mapped to this machine's fonts, and their loading at start-up.
#include "platform/fonts/FontMap.h"

#include "platform/files/Codepage.h"
#include "platform/fonts/FontFiles.h"
#include "platform/fonts/TextFont.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace plat {

namespace {

// The case of ASCII and full-width Latin letters, as font names are
// compared without it.
std::string foldedName(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 'A' && c <= 'Z') {
            out += char(c - 'A' + 'a');
        } else if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBC &&
                   static_cast<unsigned char>(utf8[i + 2]) >= 0xA1 && static_cast<unsigned char>(utf8[i + 2]) <= 0xBA) {
            // Ａ-Ｚ (EF BC A1-BA) to ａ-ｚ (EF BD 81-9A).
            out += "\xEF\xBD";
            out += char(static_cast<unsigned char>(utf8[i + 2]) - 0xA1 + 0x81);
            i += 2;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Without the spaces (ASCII and ideographic) that the spellings differ in.
std::string withoutSpaces(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == ' ') continue;
        if (utf8.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 2;
            continue;
        }
        out += utf8[i];
    }
    return out;
}

std::string familyForName(const std::string& cp932Name) {
    const std::string name = cp932ToUtf8(cp932Name);
    const std::string key = foldedName(withoutSpaces(name));
    static const std::pair<const char*, const char*> table[] = {
        {"ＭＳＰゴシック", "IPAPGothic"}, {"ＭＳゴシック", "IPAGothic"}, {"ＭＳ明朝", "IPAMincho"},
        {"ＭＳＰ明朝", "IPAPMincho"},     {"MSPGothic", "IPAPGothic"},    {"MSGothic", "IPAGothic"},
        {"MSMincho", "IPAMincho"},        {"MSPMincho", "IPAPMincho"},
    };
    for (const auto& [windows, ipa] : table) {
        if (key == foldedName(windows)) {
            if (installedFamily(ipa)) return ipa;
            break;
        }
    }
    if (!name.empty() && installedFamily(name)) return name;
    // Not a font of this machine: a Japanese one, the gothic first.
    if (installedFamily("IPAPGothic")) return "IPAPGothic";
    if (auto japanese = anyJapaneseFont()) return japanese->family;
    return {};
}

std::string cachedFamilyForName(const std::string& cp932Name) {
    static auto& cache = *new std::map<std::string, std::string>;
    if (auto it = cache.find(cp932Name); it != cache.end()) return it->second;
    return cache[cp932Name] = familyForName(cp932Name);
}

constexpr int kMaxPixelSize = 1024;

int pixelSizeForHeight(const std::string& family, int height) {
    if (height == 0) return 12;
    if (height < 0) return std::clamp(-height, 1, kMaxPixelSize);
    height = std::min(height, kMaxPixelSize);
    // A family that cannot be opened has no cell to fit.
    if (family.empty() || cellHeightOf(family, 12) == 0) return height;
    static auto& cache = *new std::map<std::pair<std::string, int>, int>;
    auto key = std::make_pair(family, height);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    int size = height;
    while (size > 1 && cellHeightOf(family, size) > height) --size;
    while (size < kMaxPixelSize && cellHeightOf(family, size + 1) <= height) ++size;
    cache.emplace(key, size);
    return size;
}

int pixelSizeFor(const Font& font) {
    if (font.height <= 0) return pixelSizeForHeight({}, font.height);
    return pixelSizeForHeight(cachedFamilyForName(font.name), font.height);
}

// The text font of the last canvas font asked for: a message is measured
// and drawn one character at a time in one font.
TextFont* lastOrNewTextFont(const Font& font) {
    struct Last {
        std::string name;
        int height = 0;
        TextFont* font = nullptr;
        bool valid = false;
    };
    static auto& last = *new Last;
    if (last.valid && last.height == font.height && last.name == font.name) return last.font;
    TextFont* made = textFontOf(cachedFamilyForName(font.name), pixelSizeFor(font));
    last = Last{font.name, font.height, made, true};
    return made;
}

// The fonts are opened once, on a thread of their own that starts with the
// host, so that this is done while the program opens its archive and its
// window rather than when the first text is drawn. Every use of the fonts
// waits for it first.
std::thread& fontLoader() {
    static std::thread loader;
    return loader;
}
std::once_flag fontLoaderStarted;

}  // namespace

void startLoadingFonts() {
    std::call_once(fontLoaderStarted, [] {
        // Host::exitProcess and the hosts' ends wait for the thread; at exit
        // a finished thread is joined as a last resort (registered after the
        // thread object exists, so that the join runs before that object
        // goes).
        std::thread& loader = fontLoader();
        std::atexit(waitForFonts);
        loader = std::thread([] {
            ipaFontFiles();
            // The game's usual font, with the glyphs of its first words.
            Font usual{cp932("ＭＳ Ｐゴシック"), 22};
            if (TextFont* f = lastOrNewTextFont(usual))
                for (char32_t c : std::u32string_view(U"\u3042A")) charGlyph(*f, c);
        });
    });
}

// Not a once-only call: a host may end (and wait) before any text started
// the thread, and a later text must still wait for it.
void waitForFonts() {
    static std::mutex joining;
    const std::lock_guard<std::mutex> lock(joining);
    if (fontLoader().joinable()) fontLoader().join();
}

std::string fontFamilyFor(const std::string& cp932Name) {
    startLoadingFonts();
    waitForFonts();
    return cachedFamilyForName(cp932Name);
}

int fontPixelSizeFor(const Font& font) {
    startLoadingFonts();
    waitForFonts();
    return pixelSizeFor(font);
}

TextFont* textFontFor(const Font& font) {
    startLoadingFonts();
    waitForFonts();
    return lastOrNewTextFont(font);
}

}  // namespace plat
