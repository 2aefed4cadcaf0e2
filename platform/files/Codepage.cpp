// Conversions through glibc's iconv "CP932" (the same table as WINDOWS-31J).
//
// What that table does, and what this file relies on:
// - 0x5C and 0x7E are the ASCII backslash and tilde both ways (as on Windows),
//   so engine paths with '\' survive a round trip. U+00A5 and U+203E encode
//   one way to 0x5C / 0x7E.
// - Codes with two spellings (NEC row 13 against JIS X 0208, NEC-selected IBM
//   against IBM extensions) decode to the same character and encode to the
//   spelling Windows chooses: ≒ to 81E0, Ⅰ to 8754, ⅰ to FA40, 纊 to FA5C.
//   So ① ㈱ and the other NEC specials round-trip byte for byte, and the
//   duplicate spellings (8790, ED40, ...) come back as their Windows twin.
// - 0x80, 0xA0 and 0xFD-0xFF are not characters in this table; neither is a
//   lead byte without a valid trail byte. Decoding turns each into U+FFFD.
#include "platform/files/Codepage.h"

#include <cerrno>
#include <iconv.h>

namespace plat {

namespace {

// One descriptor per direction and thread, opened on first use: opening is
// far dearer than converting a short message.
struct IconvHandle {
    iconv_t cd;
    IconvHandle(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    bool ok() const { return cd != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
};

IconvHandle& decoder() {
    thread_local IconvHandle h("UTF-8", "CP932");
    return h;
}

IconvHandle& encoder() {
    thread_local IconvHandle h("CP932", "UTF-8");
    return h;
}

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Converts as much as iconv takes; returns iconv's errno for the stop (0 when
// everything was converted). `in` is advanced past what was converted.
int convertSome(IconvHandle& h, const char*& in, size_t& inLeft, std::string& out) {
    char buf[1024];
    while (inLeft > 0) {
        char* inPtr = const_cast<char*>(in);
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        size_t r = iconv(h.cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf, static_cast<size_t>(outPtr - buf));
        in = inPtr;
        if (r != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        return errno;
    }
    return 0;
}

}  // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    IconvHandle& h = decoder();
    if (!h.ok()) {
        // Without the table only ASCII can be trusted.
        for (unsigned char c : cp932) {
            if (c < 0x80) out += static_cast<char>(c);
            else out += kReplacement;
        }
        return out;
    }
    h.reset();
    const char* in = cp932.data();
    size_t left = cp932.size();
    while (left > 0) {
        if (convertSome(h, in, left, out) == 0) break;
        // An invalid byte or pair: one U+FFFD. A lead byte whose trail byte is
        // ASCII gives up only the lead byte, so a broken pair never swallows a
        // quote, a line end or a path separator that follows it.
        out += kReplacement;
        size_t skip = 1;
        unsigned char b = static_cast<unsigned char>(in[0]);
        if (isDBCSLeadByte(b) && left >= 2 && static_cast<unsigned char>(in[1]) >= 0x80) skip = 2;
        in += skip;
        left -= skip;
        h.reset();
    }
    return out;
}

bool utf8ToCp932(std::string_view utf8, std::string& out, size_t* badOffset) {
    out.clear();
    out.reserve(utf8.size());
    IconvHandle& h = encoder();
    const char* in = utf8.data();
    size_t left = utf8.size();
    if (!h.ok()) {
        if (badOffset) *badOffset = 0;
        return utf8.empty();
    }
    h.reset();
    if (convertSome(h, in, left, out) == 0) return true;
    if (badOffset) *badOffset = static_cast<size_t>(in - utf8.data());
    return false;
}

std::string cp932(std::string_view utf8) {
    // The program's own texts always convert; should one not, the rest is
    // kept with '?' for each character CP932 lacks rather than lost.
    std::string out;
    std::string part;
    size_t bad = 0;
    while (!utf8ToCp932(utf8, part, &bad)) {
        out += part;
        out += '?';
        size_t skip = 1;
        unsigned char lead = static_cast<unsigned char>(utf8[bad]);
        if (lead >= 0xF0) skip = 4;
        else if (lead >= 0xE0) skip = 3;
        else if (lead >= 0xC0) skip = 2;
        // Skip continuation bytes only as far as they are there.
        size_t end = bad + 1;
        while (end < utf8.size() && end < bad + skip && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        utf8.remove_prefix(end);
    }
    out += part;
    return out;
}

}  // namespace plat
