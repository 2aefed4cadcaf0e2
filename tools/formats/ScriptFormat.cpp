#include "tools/formats/ScriptFormat.h"

#include "platform/files/Codepage.h"
#include "tools/formats/Cp932Check.h"

#include <cstdio>

namespace gamefile {

namespace {

constexpr char kLineEnd = '\x01';

// Characters (code points) in a stretch of UTF-8: the bytes that do not
// continue a sequence.
size_t countCodePoints(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

// The code point of the well-formed UTF-8 sequence at text[0], or -1.
long decodeUtf8(std::string_view text) {
    if (text.empty()) return -1;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = b(0);
    size_t len;
    long cp;
    if (lead < 0x80) return lead;
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) len = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) len = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) len = 4, cp = lead & 0x07;
    else return -1;
    if (text.size() < len) return -1;
    for (size_t i = 1; i < len; ++i) {
        if ((b(i) & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    // Indexed by sequence length: the smallest code point that needs that many bytes. E0 80 80
    // decodes to 0, below 0x800, and is refused as overlong; surrogates and values above 0x10FFFF
    // are refused as well.
    static const long minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

std::string codePointName(long cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04lX", cp);
    return buf;
}

std::string hexBytes(std::string_view bytes) {
    std::string out;
    char buf[4];
    for (unsigned char c : bytes) {
        std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
        out += buf;
    }
    return out;
}

// The first fault of one source line (without its line end), or false.
bool checkSourceLine(std::string_view line, size_t& badAt, std::string& reason) {
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\0') reason = "NUL character: the script's text would end here";
        else if (c == '\x01') reason = "U+0001 character: the script would read it as a line end";
        else if (c == '\r') reason = "carriage return not followed by a line feed";
        else continue;
        badAt = i;
        return true;
    }
    return false;
}

// Why one CP932 character (1 or 2 bytes) of a script cannot be decompiled.
std::string scriptCharProblem(std::string_view ch) {
    switch (ch[0]) {
    case '\0': return "zero byte: the script's text ends here";
    case '\n': return "LF byte (line ends are written as 0x01)";
    case '\r': return "CR byte (line ends are written as 0x01)";
    default: break;
    }
    const std::string utf8 = plat::cp932ToUtf8(ch);
    std::string back;
    // EF BF BD is U+FFFD, the replacement character, taken here as the sign that the bytes could
    // not be decoded.
    if (utf8.find("\xEF\xBF\xBD") != std::string::npos || !plat::utf8ToCp932(utf8, back))
        return "bytes " + hexBytes(ch) + " are not a CP932 character";
    return "CP932 code " + hexBytes(ch) + " comes back from UTF-8 as " + hexBytes(back) +
           ", so the text could not be compiled back unchanged";
}

}  // namespace

// On failure `script` is left as it was and only `problem` is filled.
bool compileScript(std::string_view source, Bytes& script, TextProblem& problem) {
    if (source.substr(0, 3) == "\xEF\xBB\xBF") {
        problem = {1, 1, 0, "byte-order mark at the start of the file (save it as UTF-8 without one)"};
        return false;
    }
    std::string text;
    text.reserve(source.size());
    std::string converted;
    size_t lineNo = 1;
    size_t pos = 0;
    for (;;) {
        const size_t newline = source.find('\n', pos);
        const size_t end = newline == std::string_view::npos ? source.size() : newline;
        std::string_view line = source.substr(pos, end - pos);
        // The CR goes only when an LF follows it. One at the very end of the file stays in the
        // line, and checkSourceLine refuses it.
        if (newline != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);

        size_t badAt = 0;
        std::string reason;
        // The check runs before the conversion, so an empty reason below means that the conversion
        // failed and set badAt.
        if (checkSourceLine(line, badAt, reason) || !plat::utf8ToCp932(line, converted, &badAt)) {
            if (reason.empty()) {
                const long cp = decodeUtf8(line.substr(badAt));
                reason = cp < 0 ? "invalid UTF-8" : "character " + codePointName(cp) + " has no CP932 code";
            }
            // The column counts characters and the offset counts bytes. In a first line with an
            // ASCII letter, a two-byte character and then the fault, badAt is 3, the column 3 and
            // the offset 3.
            problem = {lineNo, countCodePoints(line.substr(0, badAt)) + 1, pos + badAt, reason};
            return false;
        }
        text += converted;
        if (newline == std::string_view::npos) break;
        // Added only after the break above, so a last line without a line end gets none, while a
        // final LF yields one 0x01 followed by an empty line.
        text += kLineEnd;
        pos = newline + 1;
        ++lineNo;
    }
    script = scrambled(Bytes(text.begin(), text.end()));
    return true;
}

// On failure `source` holds the lines decoded before the fault, so callers must go by the return
// value.
bool decompileScript(const Bytes& script, std::string& source, TextProblem& problem) {
    const Bytes plain = scrambled(script);
    const std::string_view text(reinterpret_cast<const char*>(plain.data()), plain.size());
    source.clear();
    // Only an estimate: many two-byte CP932 characters take three bytes in UTF-8.
    source.reserve(text.size() * 3 / 2);
    size_t lineNo = 1;
    size_t pos = 0;
    for (;;) {
        // A plain byte search is enough, because the second byte of a CP932 character is never
        // below 0x40 and so cannot be 0x01.
        const size_t lineEnd = text.find(kLineEnd, pos);
        const size_t end = lineEnd == std::string_view::npos ? text.size() : lineEnd;
        const std::string_view line = text.substr(pos, end - pos);

        // The explicit length 3 is needed: without it the list would end at its leading zero byte
        // and be empty.
        if (line.find_first_of(std::string_view("\0\n\r", 3)) != std::string_view::npos ||
            firstInexactCp932(line) != std::string_view::npos) {
            // Walk the line character by character to name the first fault.
            size_t column = 1;
            for (size_t i = 0; i < line.size(); ++column) {
                const size_t len = cp932CharLength(line.substr(i));
                const std::string_view ch = line.substr(i, len);
                const bool control = ch[0] == '\0' || ch[0] == '\n' || ch[0] == '\r';
                if (control || !cp932RoundTrips(ch)) {
                    problem = {lineNo, column, pos + i, scriptCharProblem(ch)};
                    return false;
                }
                i += len;
            }
        }
        source += plat::cp932ToUtf8(line);
        if (lineEnd == std::string_view::npos) break;
        source += '\n';
        pos = lineEnd + 1;
        ++lineNo;
    }
    return true;
}

}  // namespace gamefile
