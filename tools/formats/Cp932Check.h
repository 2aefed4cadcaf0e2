// Whether CP932 bytes survive a trip through UTF-8 unchanged.
#pragma once

#include <cstddef>
#include <string_view>

namespace gamefile {

// Byte length of the character starting at text[0]: 2 for a lead byte with a
// byte after it, otherwise 1.
size_t cp932CharLength(std::string_view text);

// True when the bytes are CP932 and encode back from UTF-8 to the same bytes.
bool cp932RoundTrips(std::string_view cp932);

// Byte position of the first character of `text` that is not CP932, or that
// encodes back from UTF-8 to other bytes; npos when there is none.
size_t firstInexactCp932(std::string_view text);

}  // namespace gamefile
