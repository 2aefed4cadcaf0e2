// The archive reader on any file: the directory into arcTable, then every
// member it names through both load operations and the picture decoder,
// whole and piece by piece.
#include "data/ArchiveMember.h"
#include "engine/Operations.h"
#include "fuzz/FuzzGame.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InGameFolder inGameFolder;
    fuzz::writeArchiveFile(data, size);
    auto host = fuzz::makeHost();
    try {
        Script e(*host);
        if (!e.archiveOpened) return 0;
        loadArchiveDirectory(e);
        std::vector<std::string> names;
        for (const arcpack& row : e.arcTable) {
            if (row.name.empty()) break;
            names.push_back(row.name);
            plat::ByteBuffer bytes;
            readArchiveMember(e, row, bytes);
            uint8_t buffer[128];
            std::memset(buffer, 0, sizeof buffer);
            loadMemberIntoBuffer(e, row.name, buffer, sizeof buffer);
        }
        // loadMember ends the program on a member it cannot give (the host
        // throws then): each name in turn until one does.
        for (const std::string& name : names) {
            loadMember(e, name, e.workStream);
            e.workStream.seek(0);
            plat::Picture picture;
            decodePicture(e, name, e.workStream, picture);
            // The same member decoded piece by piece from the file.
            plat::Picture pieces;
            loadMemberPicture(e, name, e.workStream, pieces);
        }
    } catch (const fuzz::ProgramEnded&) {
    }
    return 0;
}
