// A game folder as lint and check see it: the archive's directory and the
// loose files, looked up the way the player looks them up. Paths are the
// player's (relative to the game folder, '\' between components), so the
// process works inside the game folder while it looks.
#pragma once

#include "tools/formats/ArchiveFormat.h"
#include "tools/lint/Lint.h"

#include <map>
#include <string>

namespace lint {

struct GameFiles {
    bool archiveRead = false;
    std::string archiveProblem;  // why bin/ql5_arc.dat could not be read (UTF-8)
    gamefile::Bytes archive;
    std::vector<gamefile::Entry> entries;

    // Reads bin/ql5_arc.dat of the current directory.
    void readArchive();

    // The plain bytes of the member, or of the first loose file found for
    // that use; false when there is none. `where` names the place found.
    bool find(const std::string& cp932Name, PictureUse use, gamefile::Bytes& out, std::string& where) const;

    // For lintScript.
    GamePictures pictures();

private:
    std::map<std::string, std::pair<int, int>> sizes_;  // decoded pictures' sizes (-1: not a picture)
    const std::pair<int, int>& decoded(const std::string& cp932Name, PictureUse use);
};

}  // namespace lint
