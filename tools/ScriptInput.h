// What lint and check share: reading a script in either form, and printing
// findings.
#pragma once

#include "tools/lint/Lint.h"

#include <string>
#include <vector>

namespace tool {

// The CP932 text of a script: UTF-8 source (compiled in memory; its
// one-way characters become findings) or a script file (descrambled). False
// with `failure` set (a whole report line) when the file cannot be read or
// is source that does not compile.
bool scriptText(const std::string& file, std::string& text, std::vector<lint::Finding>& findings, std::string& failure);

// Prints "FILE:LINE:COLUMN: error|warning: text" lines on stdout and counts them.
void printFindings(const std::string& file, const std::string& text, const std::vector<lint::Finding>& findings,
                   size_t& errors, size_t& warnings);

}  // namespace tool
