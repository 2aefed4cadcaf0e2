// Paths as the engine spells them, and the file-existence test.
//
// Engine paths keep their original spelling ("bin\ql5_arc.dat",
// "CGDATA\cur.bmp"). They are relative to the current directory (the game
// folder); '\' separates components and a leading '\' is the filesystem root.
// Game folders come from a case-insensitive system, so when a component does
// not exist with its exact spelling, a case-insensitive match in that folder
// is used (the first in byte order of names, so the choice is repeatable).
#pragma once

#include "platform/memory/Buffers.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The host path for an engine path, after the case-insensitive fallback.
// A path that does not exist comes back with its components as far as they
// were found and the rest spelt as given.
std::string resolvePath(const std::string& enginePath);

// The run-time library's access(path, 0): 0 when the file exists, otherwise
// the error number (ENOENT for "no such file", something else for other
// failures such as EACCES or ENOTDIR).
int fileAccess(const std::string& enginePath);

// Whether the path names a regular file (a link to one counts). Game files
// are only ever read from regular files: a FIFO would block the program in
// open(), a device such as /dev/zero would be read without end, and a folder
// is no file at all.
bool isRegularFile(const std::string& enginePath);

// Opens a regular file for reading without ever blocking; -1 for anything
// else (missing, a folder, a FIFO, a device, unreadable).
int openRegularFile(const std::string& hostPath);

// Reads a whole regular file; false when it cannot be opened or read, or is
// not a regular file.
bool readWholeFile(const std::string& enginePath, ByteBuffer& out);

}  // namespace plat
