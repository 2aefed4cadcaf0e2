// Characters of UTF-8 script source that compile to a CP932 code which
// decompiles as another character: "¢" becomes 81 91, which comes back as
// "￠"; "¥" becomes 5C, which comes back as "\". Authors type them on every
// desktop, so compile accepts them and warns, once per distinct character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gamefile {

struct OneWayCharacter {
    size_t line = 1;     // where it first occurs, 1-based
    size_t column = 1;   // in characters, 1-based
    std::string typed;   // the character as written (UTF-8)
    std::string comesBack;  // the character decompile gives for its code (UTF-8)
    size_t count = 0;    // how often it occurs in the source
};

// Every one-way character of the source, in order of first occurrence.
// Characters that cannot be compiled at all are not listed (compile refuses
// them).
std::vector<OneWayCharacter> findOneWayCharacters(std::string_view source);

// "'¢' (U+00A2) is compiled to CP932 81 91, which decompiles as '￠' (U+FFE0); 3 times in the file"
std::string describeOneWayCharacter(const OneWayCharacter& c);

}  // namespace gamefile
