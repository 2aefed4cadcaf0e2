// Placeholders until the archive and script-file readers are written.
#include "engine/Operations.h"

#include <cstring>

// Gives the data operations bodies that do next to nothing: bytes pass through unchanged, lookups
// return null, a script file counts as absent and loadMember leaves its stream empty. Only
// fatalFileError acts, ending the engine with status 1. The memmove keeps src == dst valid.
void descramble(const uint8_t* src, uint8_t* dst, size_t n) { std::memmove(dst, src, n); }
void loadArchiveDirectory(Script&) {}
const arcpack* findArchiveEntry(const Script&, const std::string&) { return nullptr; }
void loadMember(Script&, const std::string&, plat::MemoryStream& out) { out.clear(); }
// The caller's buffer keeps what it held.
void loadMemberIntoBuffer(Script&, const std::string&, uint8_t*, size_t) {}
bool scriptFileExists(Script&, const std::string&) { return false; }
void fatalFileError(Script& e, const std::string&) { exitEngine(e, 1); }
void loadScriptFile(Script&, const std::string&, const std::string&) {}
void selectScript(Script&, const std::string&) {}
const ScIndex* findSection(const Script&, const std::string&) { return nullptr; }
void bindRegionSections(Script&, const std::string&, const std::string&, const std::string&, const std::string&) {}
ScriptPos scriptTextEnd(const Script&, ScriptPos) { return nullptr; }
