// Reloading the story from its UTF-8 source while it plays: when the source
// file changes, it is compiled again and the section the story was in starts
// again with the new text, keeping variables and names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Script;
namespace plat {
class Timer;
}

struct SourceWatch {
    std::filesystem::path source;                   // the UTF-8 script source
    std::filesystem::file_time_type stamp{};        // as last seen
    uintmax_t size = 0;
    bool pending = false;                           // a change waits for the main loop
    std::unique_ptr<plat::Timer> poll;
    // Replaced script texts: positions into them (a stop's place, a region's
    // script) must stay readable after a reload.
    std::vector<std::unique_ptr<char[]>> retired;
};

// The source compiled as the script file's text (CP932, 0x01 line ends).
// False with the 1-based line and column (in characters) and the reason.
bool compileSourceText(const std::string& utf8, std::string& cp932, size_t& line, size_t& column, std::string& reason);

// Starts looking at the source every quarter of a second (the engine's host
// timers). The watch must outlive the engine's main loop.
void startWatching(Script& e, SourceWatch& watch, const std::string& source);

// Compiles the source and, when it compiles, puts the new text in place of
// every loaded copy of the script, moves the script to the start of the
// section it was in (by name; the text's start when the section is gone) and
// leaves the regions whose scripts lay in the old text. A source that does
// not compile shows a box "FILE:LINE:COLUMN: reason" and changes nothing.
// Returns whether the story was moved; the caller runs it.
bool reloadFromSource(Script& e, SourceWatch& watch);
