// Where the story starts when an author asks for a scene: a section and the
// variables the scene expects.
#pragma once

#include <string>
#include <utility>
#include <vector>

class Script;

struct StartPoint {
    std::string section;                                       // UTF-8; empty: the script's start
    std::vector<std::pair<std::string, std::string>> sets;     // UTF-8 name and value
};

// Defines or sets each variable (a value that starts with a digit or '-' is
// a number, else a text, as 50001 has it) and moves the script to the
// section. False with a one-line message when the section does not exist, a
// text is not CP932 or the variable table is full.
bool applyStartPoint(Script& e, const StartPoint& start, std::string& error);

// Sets one variable as above; false when the table is full.
bool setVariable(Script& e, const std::string& cp932Name, const std::string& cp932Value);
