// The archive file "bin/ql5_arc.dat" as the authoring tools and the tests
// write and check it. The player reads it with its own lenient reader
// (data/ArchiveDirectory.cpp); this side is strict, so that whatever it
// accepts the player reads the same way.
//
// Layout: a plain little-endian 32-bit directory length D; the directory of
// D bytes, scrambled as one block; the member data, each member scrambled on
// its own. A directory entry is the name (1 to 99 bytes, no ','), ',', then
// size and offset as little-endian 32-bit numbers, the offset counted from
// 4 + D. Up to two bytes after the last entry are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gamefile {

using Bytes = std::vector<uint8_t>;

constexpr size_t kMaxMemberName = 99;
constexpr size_t kMaxMembers = 600;  // the player's directory table

struct Member {
    std::string name;  // as stored: CP932 bytes
    Bytes data;        // plain (unscrambled)
};

struct Entry {
    std::string name;
    uint32_t size = 0;
    uint32_t offset = 0;
    size_t entryOffset = 0;  // where the entry starts in the file
};

struct Problem {
    size_t offset = 0;  // byte position in the file
    std::string reason;
};

// The scramble transform (its own inverse).
Bytes scrambled(const Bytes& plain);

// Why a name cannot be a member name ("" when it can): empty, 100 bytes or
// more, a ',' or a control byte, or bytes that are not CP932 with an exact
// UTF-8 round trip.
std::string memberNameProblem(const std::string& name);

// The plain directory bytes for these entries, in order.
Bytes encodeDirectory(const std::vector<Entry>& entries);

// An archive file from raw parts: D as given (it need not match the
// directory, for broken fixtures), the directory scrambled, then `data`
// appended as it is (already scrambled members).
Bytes assembleArchive(uint32_t d, const Bytes& plainDirectory, const Bytes& data);

// A well-formed archive: members in the given order, data packed one after
// another from offset 0. Throws std::length_error when sizes do not fit the
// format's 32-bit fields.
Bytes writeArchive(const std::vector<Member>& members);

// Reads the directory and checks that every member lies inside the file.
// False with `problem` set at the first fault; the reader stops where the
// player's reader would stop (before D - 2), so trailing bytes are allowed.
bool readArchive(const Bytes& file, std::vector<Entry>& entries, Problem& problem);

// The plain bytes of one entry's member (the entry must come from readArchive).
Bytes memberData(const Bytes& file, const Entry& entry);

}  // namespace gamefile
