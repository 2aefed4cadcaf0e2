// Script texts for unit tests that drive an engine directly: written in UTF-8
// with '\n' for the 0x01 line end, loaded into a head row as a script file
// would be.
#pragma once

#include "engine/Script.h"

#include <string>

namespace mt {

// UTF-8 with '\n' line ends to the script's CP932 bytes with 0x01 line ends.
std::string scriptBytes(const std::string& utf8);

// Puts the bytes into the next free head row (with the ten zero bytes after
// them), indexes their sections and makes the text current under `head`.
// Returns the start of the text, or nullptr (and a test failure) when all
// ten rows are taken.
ScriptPos loadScriptText(Script& e, const std::string& bytes, const std::string& head = "MAINSCR");

}  // namespace mt
