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

// Findings as "FILE:LINE:COLUMN: error|warning: text" on stdout; 1 when
// there are errors. `gameDir` empty: pictures are not checked.
int lint(const std::string& script, const std::string& gameDir);
// A game folder: its files, then lint of its script; a summary line.
int check(const std::string& dir);

// A starter game folder in DIR (new or empty): pictures, tables, script.
int newGame(const std::string& dir);

// "morvith-tool: " + message, on stderr.
void report(const std::string& message);

}  // namespace tool
