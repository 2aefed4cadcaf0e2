// Code page 932 (Shift-JIS with the Windows extensions). Engine texts stay
// CP932 byte strings; these convert at the edges: drawing, dialogs, trace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
inline bool isDBCSLeadByte(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// CP932 to UTF-8. Bytes that are not valid CP932 become U+FFFD each, so the
// result is always valid UTF-8.
std::string cp932ToUtf8(std::string_view cp932);

// UTF-8 to CP932. On failure (invalid UTF-8, or a character CP932 cannot
// hold) returns false and sets badOffset to the byte offset in utf8 of the
// first character that could not be converted.
bool utf8ToCp932(std::string_view utf8, std::string& out, size_t* badOffset = nullptr);

// Convenience for literals in the engine: UTF-8 source text to CP932 bytes.
// Only for texts known to convert (the program's own strings).
std::string cp932(std::string_view utf8);

}  // namespace plat
