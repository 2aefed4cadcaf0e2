/*
 * Picks lines out of a trace by plain substring search, with no JSON parsing, so a line matches
 * only when its writer puts no space after the colon.
 */
#include "tests/support/TraceFile.h"

#include <fstream>

namespace mt {

std::vector<std::string> traceLines(const std::string& tracePath, const std::string& ev) {
    std::vector<std::string> lines;
    std::ifstream in(tracePath);
    std::string line;
    const std::string tag = "\"ev\":\"" + ev + "\"";
    while (std::getline(in, line))
        if (line.find(tag) != std::string::npos) lines.push_back(line);
    return lines;
}

std::vector<std::string> traceMessages(const std::string& tracePath) {
    std::vector<std::string> texts;
    for (const std::string& line : traceLines(tracePath, "message")) {
        const std::string key = "\"text\":\"";
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        const size_t from = at + key.size();
        // A backslash is skipped together with the character after it, so an escaped quote does
        // not end the text.
        size_t to = from;
        while (to < line.size() && line[to] != '"') to += line[to] == '\\' ? 2 : 1;
        texts.push_back(line.substr(from, to - from));
    }
    return texts;
}

}  // namespace mt
