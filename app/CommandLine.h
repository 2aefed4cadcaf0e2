// The player's command line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CommandLine {
    std::string gameDir;       // empty: the current directory
    bool headless = false;
    std::string replayFile;    // headless only
    std::string traceFile;
    std::string shotsDir;      // headless only
    uint32_t maxMs = 600000;   // headless only: virtual time limit
    // headless only: tokens a script may read while virtual time stands
    // still before the run counts as having reached maxMs.
    uint64_t maxTokens = 2000000;
    int desktopWidth = 0, desktopHeight = 0, desktopBits = 0;  // headless only; 0 = the default
    // For authors: start at a section, with variables set (UTF-8), and
    // recompile and restart when the script source changes.
    std::string section;
    std::vector<std::pair<std::string, std::string>> sets;
    std::string watchSource;
    bool help = false;
    bool version = false;
};

// Parses argv. On a bad option returns false with a one-line message in `error`.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);

const char* usageText();
