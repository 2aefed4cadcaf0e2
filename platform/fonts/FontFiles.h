// Where the fonts are. The Japanese fonts the game's names map to are
// Debian's IPA fonts, found by looking into their folder, which is quick; any
// other family, and the fonts for characters those lack, come from
// fontconfig, which is asked only then.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat {

struct FontFile {
    std::string path;
    int index = 0;       // the face in a collection
    std::string family;  // as the font names itself
};

// The fonts of /usr/share/fonts/opentype/ipafont-*/, with the family names
// their files give. Looked for once.
const std::vector<FontFile>& ipaFontFiles();

// The font drawn for a family name (UTF-8, any case), its regular style:
// an IPA font of the folder above, else one that fontconfig knows by that
// name. Nothing when the machine has no such family.
std::optional<FontFile> installedFamily(const std::string& family);

// Some font of this machine with Japanese characters (fontconfig), for when
// even the IPA fonts are missing.
std::optional<FontFile> anyJapaneseFont();

// The first of the fonts that fontconfig offers for characters `family`
// lacks that has the character c; nothing when none has it.
std::optional<FontFile> fallbackFontWith(const std::string& family, char32_t c);

}  // namespace plat
