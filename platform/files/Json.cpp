// Writing JSON values for the trace, with texts kept valid UTF-8.
#include "platform/files/Json.h"

#include <cstdio>

namespace plat {

namespace {

// Length of the well-formed UTF-8 sequence at s[i] (shortest form, no
// surrogates, at most U+10FFFF), or 0 when the bytes there are not one.
size_t utf8Length(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences need no range check at
    // the end. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07;
    else return 0;
    // Must come before the loop, which reads up to s[i + n - 1]; a sequence cut off by the end of
    // the text counts as malformed.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    // Turns down E0 80 80 (overlong), ED A0 80 (0xD800, a surrogate) and F4 90 80 80 (0x110000,
    // too large).
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    return n;
}

void dumpString(const std::string& s, std::string& out) {
    out += '"';
    // No step in the loop header: each branch advances i by the bytes it used.
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // UTF-8 goes out as it is; a stray byte becomes U+FFFD so that
            // every line stays valid JSON.
            const size_t n = utf8Length(s, i);
            // Only one byte is given up, so what follows is examined afresh. E3 81 22 yields two
            // U+FFFD and then an escaped quote, which therefore cannot end the string early.
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// Calls itself for nested values, so stack use grows with nesting depth. Only the member that kind
// selects is read.
void dumpValue(const Json& j, std::string& out) {
    switch (j.kind) {
    case Json::Kind::Null: out += "null"; break;
    case Json::Kind::Bool: out += j.b ? "true" : "false"; break;
    case Json::Kind::Int: out += std::to_string(j.i); break;
    case Json::Kind::Str: dumpString(j.s, out); break;
    case Json::Kind::Arr:
        out += '[';
        for (size_t k = 0; k < j.arr.size(); ++k) {
            if (k) out += ',';
            dumpValue(j.arr[k], out);
        }
        out += ']';
        break;
    case Json::Kind::Obj:
        out += '{';
        // Fields keep their vector order, and repeated names are all written.
        for (size_t k = 0; k < j.obj.size(); ++k) {
            if (k) out += ',';
            dumpString(j.obj[k].first, out);
            out += ':';
            dumpValue(j.obj[k].second, out);
        }
        out += '}';
        break;
    }
}

}  // namespace

std::string Json::dump() const {
    std::string out;
    dumpValue(*this, out);
    return out;
}

}  // namespace plat
