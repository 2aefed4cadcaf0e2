// Reading one member's bytes out of the open archive, shared by the two load
// operations.
#pragma once

#include "engine/Script.h"

#include <cstdint>

// Reads the member of `row` from `archiveStream` and descrambles it into
// `out`. False, with `out` empty, when the member does not lie whole inside
// the file (its data start at 4 + D + offset, D being read again each time).
bool readArchiveMember(Script& e, const arcpack& row, plat::ByteBuffer& out);
