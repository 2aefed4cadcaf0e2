/*
 * Builds an archive in memory from its members and takes one apart again. Writing runs from
 * writeArchive, which packs the data and records sizes and offsets, through encodeDirectory to
 * assembleArchive. Reading starts with readArchive, which checks the bounds of each entry;
 * memberData then extracts one member and relies on those checks, so it needs the same file bytes.
 * The directory and the members are scrambled separately, which lets one member be read without
 * touching the others.
 */
#include "tools/formats/ArchiveFormat.h"

#include "engine/Operations.h"
#include "tools/formats/Cp932Check.h"

#include "platform/files/Codepage.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace gamefile {

namespace {

// Shifting the value out, low byte first, gives the same file whatever the byte order of the
// machine.
void appendLe32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t readLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::string hexByte(uint8_t b) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string{digits[b >> 4], digits[b & 15]};
}

}  // namespace

Bytes scrambled(const Bytes& plain) {
    Bytes out(plain.size());
    // An empty vector may have a null data pointer, so descramble is not called for it.
    if (!plain.empty()) descramble(plain.data(), out.data(), plain.size());
    return out;
}

// readArchive applies this to each name it reads. writeArchive does not, so its callers have to
// test names beforehand: a ',' inside a name, for one, would end it early on reading.
std::string memberNameProblem(const std::string& name) {
    if (name.empty()) return "empty member name";
    if (name.size() > kMaxMemberName)
        return "member name of " + std::to_string(name.size()) + " bytes (at most 99)";
    // Unsigned, because CP932 bytes from 0x80 up would be negative in a signed char and pass for
    // control bytes. The bytes refused here do not occur as CP932 trail bytes, so testing single
    // bytes is enough.
    for (unsigned char c : name) {
        if (c == ',') return "member name contains ','";
        if (c < 0x20 || c == 0x7F) return "member name contains the control byte 0x" + hexByte(c);
    }
    const size_t bad = firstInexactCp932(name);
    if (bad != std::string::npos)
        return "member name byte " + std::to_string(bad) + " (0x" + hexByte(static_cast<uint8_t>(name[bad])) +
               ") does not start a CP932 character that converts to UTF-8 and back unchanged";
    return "";
}

Bytes encodeDirectory(const std::vector<Entry>& entries) {
    Bytes dir;
    // An entry is its name plus 9 bytes: "a.bmp" takes 5 + 1 + 4 + 4 = 14.
    for (const Entry& e : entries) {
        dir.insert(dir.end(), e.name.begin(), e.name.end());
        dir.push_back(',');
        appendLe32(dir, e.size);
        appendLe32(dir, e.offset);
    }
    return dir;
}

Bytes assembleArchive(uint32_t d, const Bytes& plainDirectory, const Bytes& data) {
    Bytes out;
    appendLe32(out, d);
    const Bytes dir = scrambled(plainDirectory);
    out.insert(out.end(), dir.begin(), dir.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes writeArchive(const std::vector<Member>& members) {
    std::vector<Entry> entries;
    Bytes data;
    for (const Member& m : members) {
        // Tested before the casts below, which would silently cut larger values. The data size at
        // this point is the new member's offset, so only where a member starts has to fit, not
        // where the last one ends.
        if (m.data.size() > UINT32_MAX || data.size() > UINT32_MAX)
            throw std::length_error("member data do not fit the archive's 32-bit sizes and offsets");
        // Members of 10, 0 and 5 bytes get offsets 0, 10 and 10. The final 0 is the entry's place
        // in the file, which encodeDirectory does not use.
        entries.push_back({m.name, static_cast<uint32_t>(m.data.size()), static_cast<uint32_t>(data.size()), 0});
        const Bytes s = scrambled(m.data);
        data.insert(data.end(), s.begin(), s.end());
    }
    const Bytes dir = encodeDirectory(entries);
    if (dir.size() > UINT32_MAX) throw std::length_error("directory does not fit the archive's 32-bit length");
    return assembleArchive(static_cast<uint32_t>(dir.size()), dir, data);
}

// After a failure the entries read before the fault are still in the list, so callers must go by
// the return value.
bool readArchive(const Bytes& file, std::vector<Entry>& entries, Problem& problem) {
    entries.clear();
    if (file.size() < 4) {
        problem = {0, "file of " + std::to_string(file.size()) + " bytes has no directory length"};
        return false;
    }
    const uint32_t d = readLe32(file.data());
    // The subtraction cannot wrap, since files under 4 bytes have already been turned away.
    if (uint64_t{d} > file.size() - 4) {
        problem = {0, "directory length " + std::to_string(d) + " runs past the end of the file (" +
                          std::to_string(file.size()) + " bytes)"};
        return false;
    }
    Bytes dir(d);
    if (d > 0) descramble(file.data() + 4, dir.data(), d);

    size_t pos = 0;
    // Signed, so a length of 0 or 1 gives a negative bound and no pass instead of wrapping to a
    // huge one. After one 14-byte entry, a directory of 14 to 16 bytes ends here; with 17 another
    // entry is expected.
    while (static_cast<int64_t>(pos) < static_cast<int64_t>(d) - 2) {
        const size_t at = 4 + pos;
        // The window is 100 bytes, the longest name plus its comma, cut short at the end of the
        // directory.
        const size_t searchEnd = std::min<size_t>(pos + kMaxMemberName + 1, d);
        const void* comma = std::memchr(dir.data() + pos, ',', searchEnd - pos);
        if (!comma) {
            // A full window without a comma means the name is too long; a shorter one means the
            // directory ended first.
            problem = {at, searchEnd - pos > kMaxMemberName ? "member name of 100 bytes or more"
                                                            : "directory entry runs past the end of the directory"};
            return false;
        }
        const size_t commaPos = static_cast<const uint8_t*>(comma) - dir.data();
        // The comma and the two 32-bit numbers after it need 9 bytes; this must hold before they
        // are read.
        if (commaPos + 9 > d) {
            problem = {at, "directory entry runs past the end of the directory"};
            return false;
        }
        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(dir.data() + pos), commaPos - pos);
        entry.size = readLe32(dir.data() + commaPos + 1);
        entry.offset = readLe32(dir.data() + commaPos + 5);
        entry.entryOffset = at;
        const std::string nameProblem = memberNameProblem(entry.name);
        if (!nameProblem.empty()) {
            problem = {at, nameProblem};
            return false;
        }
        // Summed in 64 bits, where these 32-bit values cannot wrap. With a 14-byte directory and
        // offset 10 the member starts at 28, so a size of 5 needs a file of at least 33 bytes.
        const uint64_t start = 4 + uint64_t{d} + entry.offset;
        if (start + entry.size > file.size()) {
            problem = {at, "member " + plat::cp932ToUtf8(entry.name) + " (offset " + std::to_string(entry.offset) + ", size " +
                               std::to_string(entry.size) + ") runs past the end of the file"};
            return false;
        }
        entries.push_back(std::move(entry));
        pos = commaPos + 9;
    }
    return true;
}

// Nothing is checked here: the entry's bounds hold only for the file that readArchive accepted.
Bytes memberData(const Bytes& file, const Entry& entry) {
    const uint32_t d = readLe32(file.data());
    const size_t start = 4 + size_t{d} + entry.offset;
    Bytes out(entry.size);
    if (entry.size > 0) descramble(file.data() + start, out.data(), entry.size);
    return out;
}

}  // namespace gamefile
