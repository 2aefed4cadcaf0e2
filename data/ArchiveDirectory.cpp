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
// Each of these, and a member whose data run past the end of the file, is
// told on standard error and in the trace (`archive-error`), so that a player
// or an author learns why a member is "missing".
#include "data/ArchiveMember.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaxName = 99;  // the name buffer: 99 bytes and a terminator
const char* const kArchivePath = "bin\\ql5_arc.dat";

// One line on standard error naming the archive, and the same as an
// `archive-error` trace line with the figures a fixer needs.
void reportArchiveProblem(Script& e, const std::string& reason, const plat::JsonFields& figures) {
    const std::string archive = shownGamePath(kArchivePath);
    std::fprintf(stderr, "morvith: %s: %s\n", archive.c_str(), reason.c_str());
    std::fflush(stderr);
    plat::JsonFields fields{{"archive", archive}, {"reason", reason}};
    fields.insert(fields.end(), figures.begin(), figures.end());
    e.host.traceEvent("archive-error", fields);
}

std::string memberShown(const std::string& name) { return plat::cp932ToUtf8(name); }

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
        const uint64_t length = archive.size();
        reportArchiveProblem(e,
                             "the file is " + std::to_string(length) +
                                 " bytes long, too short for the directory length (4 bytes); it holds no members",
                             {{"length", static_cast<int64_t>(length)}});
        archive.seek(0);
        return;
    }
    const uint64_t fileSize = archive.size();
    const size_t have = static_cast<size_t>(std::min<uint64_t>(d, fileSize - 4));
    if (have < d) {
        reportArchiveProblem(e,
                             "the directory length " + std::to_string(d) + " runs past the end of the file (" +
                                 std::to_string(fileSize) + " bytes; the directory would end at byte " +
                                 std::to_string(4 + uint64_t{d}) + ")",
                             {{"directoryLength", static_cast<int64_t>(d)}, {"length", static_cast<int64_t>(fileSize)}});
    }

    std::vector<uint8_t> scrambled(have);
    std::vector<uint8_t> dir(have);
    const size_t got = archive.read(scrambled.data(), have);
    descramble(scrambled.data(), dir.data(), got);

    size_t pos = 0;
    size_t row = 0;
    // The last entry may be followed by up to two bytes, which are ignored.
    while (static_cast<int64_t>(pos) < static_cast<int64_t>(got) - 2 && row < e.arcTable.size()) {
        const void* comma = std::memchr(dir.data() + pos, ',', got - pos);
        const size_t commaPos = comma ? static_cast<size_t>(static_cast<const uint8_t*>(comma) - dir.data()) : got;
        if (!comma || commaPos + 1 + 8 > got) {
            // No ',' before the end, or size and offset cut off.
            reportArchiveProblem(e,
                                 "directory entry " + std::to_string(row + 1) + " at byte " + std::to_string(4 + pos) +
                                     " is cut off by the end of the directory (" + std::to_string(got) +
                                     " bytes); it and anything after it are not read",
                                 {{"entry", static_cast<int64_t>(row + 1)},
                                  {"directoryLength", static_cast<int64_t>(got)}});
            break;
        }

        arcpack& entry = e.arcTable[row++];
        const size_t nameLength = commaPos - pos;
        entry.name.assign(reinterpret_cast<const char*>(dir.data() + pos), std::min(nameLength, kMaxName));
        if (nameLength > kMaxName) {
            reportArchiveProblem(e,
                                 "member name at byte " + std::to_string(4 + pos) + " is " +
                                     std::to_string(nameLength) + " bytes long; only its first " +
                                     std::to_string(kMaxName) + " bytes are kept (" + memberShown(entry.name) + ")",
                                 {{"member", memberShown(entry.name)}, {"nameLength", static_cast<int64_t>(nameLength)}});
        }
        entry.size = readLe32(dir.data() + commaPos + 1);
        entry.offset = readLe32(dir.data() + commaPos + 5);
        pos = commaPos + 9;
    }
    if (row == e.arcTable.size() && static_cast<int64_t>(pos) < static_cast<int64_t>(got) - 2) {
        reportArchiveProblem(e,
                             "the directory holds more than " + std::to_string(e.arcTable.size()) +
                                 " members; those after the " + std::to_string(e.arcTable.size()) + "th are not read",
                             {{"entry", static_cast<int64_t>(row + 1)}});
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

namespace {

// Each member is told once: some are loaded again and again.
void reportDamagedMember(Script& e, const arcpack& row, uint64_t start, const std::string& what) {
    if (!e.damagedMembersReported.insert(row.name).second) return;
    const uint64_t length = e.archiveStream.size();
    reportArchiveProblem(e,
                         "member " + memberShown(row.name) + " at offset " + std::to_string(row.offset) + " (byte " +
                             std::to_string(start) + "), " + std::to_string(row.size) + " bytes, " + what + " (" +
                             std::to_string(length) + " bytes)",
                         {{"member", memberShown(row.name)},
                          {"offset", static_cast<int64_t>(row.offset)},
                          {"size", static_cast<int64_t>(row.size)},
                          {"start", static_cast<int64_t>(start)},
                          {"length", static_cast<int64_t>(length)}});
}

}  // namespace

bool findArchiveMemberStart(Script& e, const arcpack& row, uint64_t& start) {
    uint32_t d = 0;
    if (!readDirectoryLength(e.archiveStream, d)) return false;
    start = 4 + uint64_t{d} + row.offset;
    const uint64_t length = e.archiveStream.size();
    if (start + row.size > length) {
        reportDamagedMember(e, row, start, start >= length ? "starts past the end of the file" : "runs past the end of the file");
        return false;
    }
    return true;
}

bool readArchiveMemberPiece(Script& e, const arcpack& row, uint64_t start, uint64_t offset, uint8_t* dst, size_t n) {
    if (offset > row.size || n > row.size - offset) return false;
    if (n == 0) return true;
    plat::FileStream& archive = e.archiveStream;
    // The bytes are swapped in pairs counted from the member's first byte: a
    // piece that starts or ends inside a pair is read with the whole pair.
    const uint64_t from = offset & ~uint64_t{1};
    const uint64_t to = std::min<uint64_t>(row.size, (offset + n + 1) & ~uint64_t{1});
    if (from == offset && to == offset + n) {
        archive.seek(start + offset);
        if (archive.read(dst, n) != n) return false;
        descramble(dst, dst, n);
        return true;
    }
    std::vector<uint8_t> pairs(size_t(to - from));
    archive.seek(start + from);
    if (archive.read(pairs.data(), pairs.size()) != pairs.size()) return false;
    descramble(pairs.data(), pairs.data(), pairs.size());
    std::memcpy(dst, pairs.data() + (offset - from), n);
    return true;
}

bool readArchiveMember(Script& e, const arcpack& row, plat::ByteBuffer& out) {
    out.clear();
    uint64_t start = 0;
    if (!findArchiveMemberStart(e, row, start)) return false;
    // Read and descrambled in place: a background is over a megabyte, and
    // the caller's buffer is usually the same one as last time, already in
    // memory.
    out.resize(row.size);
    if (!readArchiveMemberPiece(e, row, start, 0, out.data(), row.size)) {
        out.clear();
        reportDamagedMember(e, row, start, "could not be read whole from the file");
        return false;
    }
    return true;
}
