// Code page 932 conversions against the WHATWG index of the Windows table and
// real prose.
#include "platform/files/Codepage.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using plat::cp932;
using plat::cp932ToUtf8;
using plat::utf8ToCp932;

namespace {

const std::string kData = mt::testDataDir() + "/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string utf8Of(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

// Strict UTF-8 check: shortest forms, no surrogates, nothing above U+10FFFF.
bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = s[i];
        const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0) return false;
        uint32_t cp = n == 0 ? c : c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size()) return false;
            const unsigned char t = s[i + k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::string bytesOfPointer(int pointer) {
    const int lead = pointer / 188, trail = pointer % 188;
    std::string s;
    s += char(lead + (lead < 0x1F ? 0x81 : 0xC1));
    s += char(trail + (trail < 0x3F ? 0x40 : 0x41));
    return s;
}

std::string hex(const std::string& s) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

const std::string kReplacement = "\xEF\xBF\xBD";

}  // namespace

TEST(Codepage, LeadByteRanges) {
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(plat::isDBCSLeadByte(uint8_t(b)), (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) << b;
}

TEST(Codepage, ProgramTextsAndNecSpecials) {
    struct Case {
        const char* utf8;
        std::string bytes;
    } cases[] = {
        {"テスト①", "\x83\x65\x83\x58\x83\x67\x87\x40"},
        {"㈱", "\x87\x8A"},
        {"№", "\x87\x82"},
        {"ⅰ", "\xFA\x40"},          // small roman numerals: IBM spelling
        {"Ⅰ", "\x87\x54"},          // capital: NEC row 13
        {"≒", "\x81\xE0"},          // JIS spelling, not the NEC twin 8790
        {"纊", "\xFA\x5C"},         // IBM, not the NEC-selected ED40
        {"～", "\x81\x60"},         // U+FF5E, the Windows choice for 8160
        {"ｱ", "\xB1"},              // half-width katakana are single bytes
        {"a\\b~", "a\\b~"},         // backslash and tilde stay ASCII
        {"十", "\x8F\x5C"},         // trail byte 0x5C
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string out;
        ASSERT_TRUE(utf8ToCp932(c.utf8, out));
        EXPECT_EQ(hex(out), hex(c.bytes));
        EXPECT_EQ(cp932(c.utf8), c.bytes);
        EXPECT_EQ(cp932ToUtf8(c.bytes), c.utf8);
    }
    // Spellings that Windows also accepts one way.
    EXPECT_EQ(hex(cp932("〜")), "8160");
    EXPECT_EQ(hex(cp932("−")), "817C");
    EXPECT_EQ(hex(cp932("¥")), "5C");
}

TEST(Codepage, WholeWindowsTableAgainstTheWhatwgIndex) {
    std::ifstream in(kData + "cp932/index-jis0208.txt");
    ASSERT_TRUE(in) << "missing " << kData << "cp932/index-jis0208.txt";
    std::map<int, uint32_t> index;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int pointer;
        std::string code;
        fields >> pointer >> code;
        index[pointer] = uint32_t(std::stoul(code, nullptr, 16));
    }
    ASSERT_EQ(index.size(), 7724u);

    // The code a character encodes to: its first pointer, except that the
    // NEC-selected IBM rows (pointers 8272..8835) lose to their IBM twins.
    std::map<uint32_t, int> canonical;
    for (const auto& [pointer, cp] : index)
        if ((pointer < 8272 || pointer > 8835) && !canonical.count(cp)) canonical[cp] = pointer;

    int roundTrips = 0;
    for (const auto& [pointer, cp] : index) {
        const std::string bytes = bytesOfPointer(pointer);
        ASSERT_EQ(cp932ToUtf8(bytes), utf8Of(cp)) << hex(bytes);
        std::string back;
        ASSERT_TRUE(utf8ToCp932(utf8Of(cp), back)) << hex(bytes);
        ASSERT_EQ(hex(back), hex(bytesOfPointer(canonical.at(cp)))) << "U+" << std::hex << cp;
        roundTrips += back == bytes;
    }
    // 7724 codes for 7327 characters: the rest are the duplicate spellings.
    EXPECT_EQ(roundTrips, int(canonical.size()));

    // The user-defined area maps to the private use area and back.
    for (int pointer = 8836; pointer <= 10715; ++pointer) {
        const std::string bytes = bytesOfPointer(pointer);
        const std::string u = utf8Of(0xE000 + uint32_t(pointer - 8836));
        ASSERT_EQ(cp932ToUtf8(bytes), u) << hex(bytes);
        ASSERT_EQ(cp932(u), bytes);
    }
    // Single bytes.
    for (int b = 0; b < 0x80; ++b) ASSERT_EQ(cp932ToUtf8(std::string(1, char(b))), std::string(1, char(b)));
    for (int b = 0xA1; b <= 0xDF; ++b) ASSERT_EQ(cp932ToUtf8(std::string(1, char(b))), utf8Of(0xFF61 + uint32_t(b - 0xA1)));
}

TEST(Codepage, InvalidBytesBecomeReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"\x80", kReplacement},
        {"a\xA0" "b", "a" + kReplacement + "b"},
        {"\xFD\xFE\xFF", kReplacement + kReplacement + kReplacement},
        {"\x82", kReplacement},                                   // lead byte at the end
        {"\x82\"x", kReplacement + "\"x"},                        // an ASCII trail is kept
        {"\x85\x40", kReplacement + "@"},                         // undefined pair, ASCII trail
        {"\xEA\xA5\x82\xA0", kReplacement + "\xE3\x81\x82"},      // undefined pair, both bytes
        {std::string("\x82\0\x82\xA0", 4), kReplacement + std::string(1, '\0') + "\xE3\x81\x82"},
    };
    for (const Case& c : cases) EXPECT_EQ(hex(cp932ToUtf8(c.bytes)), hex(c.utf8)) << hex(c.bytes);

    // Whatever the bytes, the result is valid UTF-8.
    std::mt19937 random(932);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 40, '\0');
        for (char& b : bytes) b = char(random() % 256);
        ASSERT_TRUE(validUtf8(cp932ToUtf8(bytes))) << hex(bytes);
    }
}

TEST(Codepage, UnconvertibleCharactersReportTheirOffset) {
    struct Case {
        std::string utf8;
        size_t offset;
    } cases[] = {
        {"abc\xF0\xA9\xB8\xBD" "def", 3},  // 𩸽 is not in the table
        {"あゔ", 3},                        // U+3094
        {"\xC2\xA0", 0},                   // no-break space
        {"a\xFF" "b", 1},                  // not UTF-8
        {"a\xE3\x81", 1},                  // cut inside a character
        {"\xED\xA0\x80", 0},               // an encoded surrogate
    };
    for (const Case& c : cases) {
        std::string out;
        size_t bad = 999;
        EXPECT_FALSE(utf8ToCp932(c.utf8, out, &bad)) << hex(c.utf8);
        EXPECT_EQ(bad, c.offset) << hex(c.utf8);
    }
    // Program texts keep what converts and mark the rest.
    EXPECT_EQ(cp932("aゔb"), "a?b");
    EXPECT_EQ(cp932("x\xE3\x81"), "x?");
}

TEST(Codepage, RealProseRoundTrips) {
    const std::string sjis = readFile(kData + "jtext/miyazawa_chumonno_oi_ryoriten.cp932-crlf.txt");
    std::string utf8 = readFile(kData + "jtext/miyazawa_chumonno_oi_ryoriten.utf8.txt");
    ASSERT_FALSE(sjis.empty());
    ASSERT_FALSE(utf8.empty());
    std::string crlf;
    for (char c : utf8) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    EXPECT_EQ(cp932ToUtf8(sjis), crlf);
    std::string back;
    size_t bad = 0;
    ASSERT_TRUE(utf8ToCp932(crlf, back, &bad)) << bad;
    EXPECT_EQ(back, sjis);
}
