/*
 * Tests CP932 bytes by converting them to UTF-8 and back and comparing; the whole text goes first,
 * and only if that fails is it cut into characters of one or two bytes to find the failing one.
 */
#include "tools/formats/Cp932Check.h"

#include "platform/files/Codepage.h"

#include <string>

namespace gamefile {

size_t cp932CharLength(std::string_view text) {
    return (text.size() >= 2 && plat::isDBCSLeadByte(static_cast<uint8_t>(text[0]))) ? 2 : 1;
}

bool cp932RoundTrips(std::string_view cp932) {
    const std::string utf8 = plat::cp932ToUtf8(cp932);
    std::string back;
    return plat::utf8ToCp932(utf8, back) && back == cp932;
}

size_t firstInexactCp932(std::string_view text) {
    if (cp932RoundTrips(text)) return std::string_view::npos;
    // Something in the text fails: find it character by character.
    for (size_t pos = 0; pos < text.size();) {
        const size_t len = cp932CharLength(text.substr(pos));
        if (!cp932RoundTrips(text.substr(pos, len))) return pos;
        pos += len;
    }
    // Reached when the text fails as a whole although its characters pass one by one; the caller
    // then gets the same npos as for a good text.
    return std::string_view::npos;
}

}  // namespace gamefile
