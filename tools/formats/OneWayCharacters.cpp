/*
 * Finds characters that CP932 accepts but gives back as something else, and words the warning for
 * each. The source is converted line by line in both directions, and a line that differs or cannot
 * be converted is split into UTF-8 characters that take the same trip singly. Repeats are folded
 * into the first record, which keeps its position while its count grows. The description converts
 * the typed character once more to show its bytes.
 */
#include "tools/formats/OneWayCharacters.h"

#include "platform/files/Codepage.h"

#include <algorithm>
#include <cstdio>

namespace gamefile {

namespace {

// Judges by the lead byte alone, and a stray continuation byte counts as length 1, so the caller's
// walk moves on even through malformed text.
size_t utf8Length(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

// Expects one character as cut by utf8Length and does not validate it. For C2 A2 it computes (0x02
// << 6) | 0x22 = 0xA2.
long codePoint(std::string_view ch) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(ch[i]); };
    switch (ch.size()) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07L) << 18) | ((b(1) & 0x3FL) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    }
}

std::string named(const std::string& utf8) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04lX", codePoint(utf8));
    return "'" + utf8 + "' (" + buf + ")";
}

}  // namespace

std::vector<OneWayCharacter> findOneWayCharacters(std::string_view source) {
    std::vector<OneWayCharacter> found;
    size_t lineNo = 1;
    for (size_t pos = 0; pos <= source.size();) {
        const size_t newline = source.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? source.size() : newline;
        const std::string_view line = source.substr(pos, end - pos);
        std::string cp932;
        // Most lines come back whole; only the others are walked character by character.
        if (!plat::utf8ToCp932(line, cp932) || plat::cp932ToUtf8(cp932) != line) {
            size_t column = 1;
            for (size_t i = 0; i < line.size(); ++column) {
                const size_t len = std::min(utf8Length(static_cast<unsigned char>(line[i])), line.size() - i);
                const std::string_view ch = line.substr(i, len);
                // Advanced before the tests below, so that their continue statements still move on
                // to the next character.
                i += len;
                std::string code;
                if (!plat::utf8ToCp932(ch, code)) continue;
                const std::string back = plat::cp932ToUtf8(code);
                if (back == ch) continue;
                bool seen = false;
                // Compares by the typed character, so two characters that share a CP932 code get
                // separate records.
                for (OneWayCharacter& c : found) {
                    if (c.typed != ch) continue;
                    ++c.count;
                    seen = true;
                }
                if (!seen) found.push_back({lineNo, column, std::string(ch), back, 1});
            }
        }
        if (newline == std::string_view::npos) break;
        pos = newline + 1;
        ++lineNo;
    }
    return found;
}

std::string describeOneWayCharacter(const OneWayCharacter& c) {
    std::string code;
    plat::utf8ToCp932(c.typed, code);
    std::string hex;
    // Room for a space, two hex digits and the terminating zero.
    char buf[4];
    for (unsigned char b : code) {
        std::snprintf(buf, sizeof buf, hex.empty() ? "%02X" : " %02X", b);
        hex += buf;
    }
    std::string text = named(c.typed) + " is compiled to CP932 " + hex + ", which decompiles as " + named(c.comesBack);
    text += c.count == 1 ? "; once in the file" : "; " + std::to_string(c.count) + " times in the file";
    return text;
}

}  // namespace gamefile
