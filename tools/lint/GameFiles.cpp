/*
 * Looks pictures up in the archive and among the loose files, and answers questions about their
 * presence and size. readArchive fills the archive bytes and the entry list, which find searches
 * in an order that depends on how the picture is used. decoded loads what find returns and
 * remembers the size or the kind of failure. pictures wraps decoded in two callbacks, so call
 * readArchive before the first of them runs: remembered results are not dropped when the archive
 * is read again.
 */
#include "tools/lint/GameFiles.h"

#include "platform/files/Codepage.h"
#include "platform/files/Files.h"
#include "platform/pixels/Picture.h"
#include "tools/lint/LintParts.h"

namespace lint {

void GameFiles::readArchive() {
    archiveRead = false;
    // Cleared before reading, so after a failure find sees no members and falls back to loose
    // files.
    entries.clear();
    plat::ByteBuffer bytes;
    if (!plat::readWholeFile("bin\\ql5_arc.dat", bytes)) {
        archiveProblem = "the archive cannot be read";
        return;
    }
    // The bytes are kept beside the entries because find needs both to extract a member.
    archive.assign(bytes.begin(), bytes.end());
    gamefile::Problem problem;
    if (!gamefile::readArchive(archive, entries, problem)) {
        archiveProblem = "byte " + std::to_string(problem.offset) + ": " + problem.reason;
        entries.clear();
        return;
    }
    archiveRead = true;
}

bool GameFiles::find(const std::string& name, PictureUse use, gamefile::Bytes& out, std::string& where) const {
    auto loose = [&](const std::string& path) {
        if (plat::fileAccess(path) != 0) return false;
        plat::ByteBuffer bytes;
        if (!plat::readWholeFile(path, bytes)) return false;
        out.assign(bytes.begin(), bytes.end());
        where = "the file " + plat::cp932ToUtf8(path);
        return true;
    };
    // The first entry with exactly this name wins; CGDATA is tried only when no entry matches.
    auto member = [&] {
        for (const gamefile::Entry& entry : entries) {
            if (entry.name != name) continue;
            out = gamefile::memberData(archive, entry);
            where = "the archive member " + plat::cp932ToUtf8(name);
            return true;
        }
        return loose("CGDATA\\" + name);
    };
    if (name.empty()) return false;
    switch (use) {
    case PictureUse::Member: return member();
    case PictureUse::Background:
    case PictureUse::ViewerButton: return loose(name) || member();
    case PictureUse::Viewer: return loose(name) || loose("CGDATA\\" + name);
    }
    return false;
}

const std::pair<int, int>& GameFiles::decoded(const std::string& name, PictureUse use) {
    // The use is part of the key because one name can lead to different files: "1:a.bmp" for
    // Background and "2:a.bmp" for Viewer are kept apart.
    const std::string key = std::to_string(static_cast<int>(use)) + ":" + name;
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return it->second;
    gamefile::Bytes bytes;
    std::string where;
    std::pair<int, int> size{-2, -2};  // -2: missing
    if (find(name, use, bytes, where)) {
        plat::Picture picture;
        size = picture.loadFromBytes(bytes.data(), bytes.size()) ? std::pair{picture.width(), picture.height()}
                                                                 : std::pair{-1, -1};
    }
    // The reference stays valid when more sizes are added, since a std::map does not move its
    // elements.
    return sizes_.emplace(key, size).first->second;
}

GamePictures GameFiles::pictures() {
    GamePictures p;
    // Both callbacks hold `this`, so the GameFiles object must outlive the returned GamePictures
    // and stay where it is.
    p.problem = [this](const std::string& name, PictureUse use) -> std::string {
        const auto& size = decoded(name, use);
        if (size.first == -2) {
            const std::string n = quoted(name, 60);
            switch (use) {
            case PictureUse::Viewer: return "the picture '" + n + "' is no file in the game folder or in CGDATA";
            case PictureUse::Member: return "the picture '" + n + "' is neither in the archive nor a file in CGDATA";
            default: return "the picture '" + n + "' is neither a file in the game folder, nor in the archive, nor in CGDATA";
            }
        }
        if (size.first == -1) return "'" + quoted(name, 60) + "' is not a valid BMP picture";
        return "";
    };
    p.size = [this](const std::string& name, int& w, int& h) {
        const auto& size = decoded(name, PictureUse::Member);
        // Covers both a missing picture (-2) and one that does not decode (-1); w and h are then
        // left untouched.
        if (size.first < 0) return false;
        w = size.first;
        h = size.second;
        return true;
    };
    return p;
}

}  // namespace lint
