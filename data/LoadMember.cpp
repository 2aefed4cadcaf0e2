// Loading a member by name: from the archive when its directory holds the
// name, otherwise from a loose file. Loose files are plain bytes, never
// descrambled.
//
// A directory entry whose data do not lie whole inside the archive file is
// treated as missing: the loose files are tried, as for a name the archive
// does not hold.
#include "data/ArchiveMember.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/files/Files.h"

#include <algorithm>
#include <cstring>

namespace {

// The member's descrambled bytes from the archive; false when the archive
// lacks the name or cannot give the member whole.
bool memberFromArchive(Script& e, const std::string& name, plat::ByteBuffer& out) {
    const arcpack* row = findArchiveEntry(e, name);
    return row && readArchiveMember(e, *row, out);
}

}  // namespace

void loadMember(Script& e, const std::string& name, plat::MemoryStream& out) {
    // Straight into the stream's own storage, which keeps its capacity from
    // one load to the next.
    out.clear();
    plat::ByteBuffer& bytes = out.bytes();
    bool found = memberFromArchive(e, name, bytes);
    if (!found) {
        // "\cgdata" + name is a file in the root folder, with no separator
        // after "cgdata": the two places are spelt exactly so.
        for (const std::string& path : {"CGDATA\\" + name, "\\cgdata" + name}) {
            if (plat::fileAccess(path) != 0) continue;
            // The first place that exists is the one used; if it cannot be
            // read, the member is missing.
            found = plat::readWholeFile(path, bytes);
            break;
        }
    }
    if (!found) {
        bytes.clear();
        fatalFileError(e, name);
    }
    out.seek(0);
}

void loadMemberIntoBuffer(Script& e, const std::string& name, uint8_t* buffer, size_t capacity) {
    plat::ByteBuffer bytes;
    bool found = memberFromArchive(e, name, bytes);
    if (!found) {
        // This search differs from loadMember's: the bare name first, and the
        // third place is "\cgdata" put in front of the second.
        const std::string inFolder = "CGDATA\\" + name;
        for (const std::string& path : {name, inFolder, "\\cgdata" + inFolder}) {
            if (plat::fileAccess(path) != 0) continue;
            found = plat::readWholeFile(path, bytes);
            break;
        }
    }
    if (!found) {
        static const std::string text = plat::cp932("ファイルが見つかりません");
        static const std::string caption = plat::cp932("ERRMESSAGE");
        reportFileProblem(e, name, "not in the archive and no loose file; the game goes on without it");
        if (e.pointerTimer) e.pointerTimer->setEnabled(false);
        engineMessageBox(e, text, caption, plat::MB_ICONERROR);
        if (e.pointerTimer) e.pointerTimer->setEnabled(true);
        return;
    }
    // The caller's buffer bounds the copy: a member or loose file larger than
    // it fills it, a smaller one leaves the rest unchanged.
    const size_t n = std::min(bytes.size(), capacity);
    if (n > 0) std::memcpy(buffer, bytes.data(), n);
}
