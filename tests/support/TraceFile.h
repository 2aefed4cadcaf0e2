// Reading a trace file that a test's own host wrote, line by line.
#pragma once

#include <string>
#include <vector>

namespace mt {

// The lines of the trace file whose "ev" is `ev`, as written.
std::vector<std::string> traceLines(const std::string& tracePath, const std::string& ev);

// The `text` field of every `message` line (JSON escapes left as they are).
std::vector<std::string> traceMessages(const std::string& tracePath);

}  // namespace mt
