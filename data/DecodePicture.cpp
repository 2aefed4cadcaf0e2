// Decoding the game's pictures. Fan-made and patched games do carry broken
// pictures; a picture that cannot be decoded stays empty (the commands draw
// nothing from it) and the player and the author are told which one it was.
#include "data/ArchiveMember.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/files/Streams.h"
#include "platform/pixels/PictureBudget.h"

#include <cstdio>
#include <string>

namespace {

void reportBadPicture(Script& e, const std::string& name, const char* reason) {
    const plat::PictureFailure& failure = plat::lastPictureFailure();
    if (failure.overBudget) {
        reportPictureRefusal(e, "picture", name, failure.width, failure.height);
        return;
    }
    if (!e.badPicturesReported.insert(name).second) return;
    const std::string shown = plat::cp932ToUtf8(name);
    std::fprintf(stderr, "morvith: %s: %s\n", shown.c_str(), reason);
    e.host.traceEvent("picture-error", {{"name", shown}, {"reason", reason}});
}

}  // namespace

bool decodePicture(Script& e, const std::string& name, plat::MemoryStream& stream, plat::Picture& out) {
    const bool empty = stream.size() <= stream.position();
    std::string why;
    if (out.loadFromStream(stream, &why)) return true;
    reportBadPicture(e, name, empty ? "empty picture member" : why.c_str());
    return false;
}

bool decodePictureFile(Script& e, const std::string& path, plat::Picture& out) {
    std::string why;
    if (out.loadFromFile(path, &why)) return true;
    reportBadPicture(e, path, why.c_str());
    return false;
}

bool loadMemberPicture(Script& e, const std::string& name, plat::MemoryStream& stream, plat::Picture& out) {
    uint64_t start = 0;
    const arcpack* row = findArchiveEntry(e, name);
    if (row && findArchiveMemberStart(e, *row, start)) {
        bool unread = false;
        std::string why;
        const bool decoded = out.loadFromPieces(
            row->size,
            [&](uint64_t offset, uint8_t* dst, size_t n) {
                unread = !readArchiveMemberPiece(e, *row, start, offset, dst, n);
                return !unread;
            },
            &why);
        if (!unread) {
            if (!decoded) reportBadPicture(e, name, row->size == 0 ? "empty picture member" : why.c_str());
            return decoded;
        }
        // The file could not give the member: read whole, it is told as
        // damaged and looked for among the loose files.
    }
    loadMember(e, name, stream);
    return decodePicture(e, name, stream, out);
}
