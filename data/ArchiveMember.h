// Reading one member's bytes out of the open archive, shared by the two load
// operations.
#pragma once

#include "engine/Script.h"

#include <cstdint>

// Reads the member of `row` from `archiveStream` and descrambles it into
// `out`. False, with `out` empty, when the member does not lie whole inside
// the file (its data start at 4 + D + offset, D being read again each time).
bool readArchiveMember(Script& e, const arcpack& row, plat::ByteBuffer& out);

// Where the member of `row` starts in the archive file; false, told once as
// for readArchiveMember, when its data do not lie whole inside the file.
bool findArchiveMemberStart(Script& e, const arcpack& row, uint64_t& start);

// The `n` descrambled bytes at `offset` inside the member that starts at
// `start`; false when they lie outside the member or cannot be read.
bool readArchiveMemberPiece(Script& e, const arcpack& row, uint64_t start, uint64_t offset, uint8_t* dst, size_t n);
