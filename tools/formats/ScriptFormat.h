// The script file "bin/ql5_scr.dat" and its editable source.
//
// Source: UTF-8 text. Script: CP932 text with 0x01 for every line end, the
// whole file scrambled as one block. The two convert into each other exactly:
// - compile turns each line end (LF, or CR LF) into one 0x01; a last line
//   without a line end gets none. It refuses a character CP932 cannot hold,
//   invalid UTF-8, a NUL (the player's text ends at a zero byte), U+0001 (it
//   would read as a line end), a CR that is not followed by LF, and a
//   byte-order mark;
// - decompile turns each 0x01 into LF and refuses what compile could never
//   have written: NUL, LF or CR bytes, bytes that are not CP932, and CP932
//   spellings that do not come back from UTF-8 byte for byte (the duplicate
//   codes such as 87 90 for U+2252, which encodes as 81 E0).
// So decompile(compile(x)) == x for LF sources, and compile(decompile(y)) == y
// for every script decompile accepts.
#pragma once

#include "tools/formats/ArchiveFormat.h"

#include <string>
#include <string_view>

namespace gamefile {

struct TextProblem {
    size_t line = 1;    // 1-based
    size_t column = 1;  // 1-based, in characters
    size_t offset = 0;  // byte position in the input file
    std::string reason;
};

// UTF-8 source to the scrambled script file.
bool compileScript(std::string_view source, Bytes& script, TextProblem& problem);

// The scrambled script file to UTF-8 source.
bool decompileScript(const Bytes& script, std::string& source, TextProblem& problem);

}  // namespace gamefile
