// The archive directory: read once at start-up into arcTable, then looked up
// by name for every member load.
//
// File layout: a plain little-endian 32-bit directory length D, the directory
// (D bytes, scrambled as one block), then the member data, each member
// scrambled on its own. A directory entry is the name (1 to 99 bytes, no ','),
// a ',' and two little-endian 32-bit numbers: size, then offset counted from
// 4 + D.
//
// The archive is untrusted, so the reader stays inside the bytes it has:
// - a D that reaches past the end of the file reads only the directory bytes
//   that are there (the members, counted from 4 + D, then lie past the end
//   and count as missing);
// - an entry that would run past the directory (no ',' before its end, or
//   fewer than 8 bytes after the ',') ends the directory and is not stored;
// - a name of 100 bytes or more is cut to its first 99 bytes (the size of the
//   name buffer) and the entry goes on after its ',';
// - entries beyond the 600th are not stored.
#include "data/ArchiveMember.h"
#include "engine/Operations.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxName = 99;  // the name buffer: 99 bytes and a terminator

uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// D from the first four bytes of the archive; false when the file is shorter.
bool readDirectoryLength(plat::FileStream& archive, uint32_t& d) {
    uint8_t bytes[4];
    archive.seek(0);
    if (archive.read(bytes, 4) != 4) return false;
    d = readLe32(bytes);
    return true;
}

}  // namespace

void loadArchiveDirectory(Script& e) {
    plat::FileStream& archive = e.archiveStream;
    uint32_t d = 0;
    if (!readDirectoryLength(archive, d)) {
        archive.seek(0);
        return;
    }
    const uint64_t fileSize = archive.size();
    const size_t have = static_cast<size_t>(std::min<uint64_t>(d, fileSize - 4));

    std::vector<uint8_t> scrambled(have);
    std::vector<uint8_t> dir(have);
    const size_t got = archive.read(scrambled.data(), have);
    descramble(scrambled.data(), dir.data(), got);

    size_t pos = 0;
    size_t row = 0;
    // The last entry may be followed by up to two bytes, which are ignored.
    while (static_cast<int64_t>(pos) < static_cast<int64_t>(got) - 2 && row < e.arcTable.size()) {
        const void* comma = std::memchr(dir.data() + pos, ',', got - pos);
        if (!comma) break;  // the entry runs past the directory
        const size_t commaPos = static_cast<const uint8_t*>(comma) - dir.data();
        if (commaPos + 1 + 8 > got) break;  // size and offset cut off

        arcpack& entry = e.arcTable[row++];
        entry.name.assign(reinterpret_cast<const char*>(dir.data() + pos), std::min(commaPos - pos, kMaxName));
        entry.size = readLe32(dir.data() + commaPos + 1);
        entry.offset = readLe32(dir.data() + commaPos + 5);
        pos = commaPos + 9;
    }
    archive.seek(0);
}

const arcpack* findArchiveEntry(const Script& e, const std::string& name) {
    for (const arcpack& row : e.arcTable) {
        if (row.name.empty()) return nullptr;
        if (row.name == name) return &row;
    }
    return nullptr;
}

bool readArchiveMember(Script& e, const arcpack& row, std::vector<uint8_t>& out) {
    out.clear();
    plat::FileStream& archive = e.archiveStream;
    uint32_t d = 0;
    if (!readDirectoryLength(archive, d)) return false;
    const uint64_t start = 4 + uint64_t{d} + row.offset;
    if (start + row.size > archive.size()) return false;

    std::vector<uint8_t> scrambled(row.size);
    archive.seek(start);
    if (archive.read(scrambled.data(), row.size) != row.size) return false;
    out.resize(row.size);
    descramble(scrambled.data(), out.data(), row.size);
    return true;
}
