// The shape checks of lint, shared by its files.
#pragma once

#include <string>
#include <vector>

namespace lint {

// The parts of a rewritten condition (calculation: false) or calculation,
// as the player splits them (an empty part after the last). Returns "" when
// the parts form what the player can evaluate, else what is wrong (UTF-8);
// `names` receives the variable names the parts use, in order.
std::string chainProblem(const std::vector<std::string>& parts, bool calculation, std::vector<std::string>& names);

// A define's value that starts with a digit or '-': the arithmetic
// expression. Same contract as chainProblem.
std::string expressionProblem(const std::string& text, std::vector<std::string>& names);

// A CP932 text for a finding (UTF-8), cut to `max` characters with "…".
std::string quoted(const std::string& cp932, size_t max = 24);

}  // namespace lint
