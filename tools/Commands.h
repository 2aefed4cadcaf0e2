// The subcommands of morvith-tool. Each returns the process exit status:
// 0 done, 1 bad input or an output that could not be written. Reports go to
// stderr as "FILE: position: reason".
#pragma once

#include <string>

namespace tool {

int pack(const std::string& dir, const std::string& out);
int unpack(const std::string& archive, const std::string& dir);
int list(const std::string& archive);
// Characters that decompile as another character are reported as
// "FILE:LINE:COLUMN: warning: ..." (errors with `strict`, and no output).
int compile(const std::string& source, const std::string& out, bool strict);
int decompile(const std::string& script, const std::string& out);

// "morvith-tool: " + message, on stderr.
void report(const std::string& message);

}  // namespace tool
