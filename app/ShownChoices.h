// The menu lines on screen, for replays that pick one by its text.
#pragma once

#include <string>

class Script;

// The centre of the first shown menu line whose text is `cp932Text`, in the
// main window's client coordinates; false when no shown line has it, and
// then `menuShown` says whether any menu line is shown.
bool shownChoiceLine(const Script& e, const std::string& cp932Text, int& x, int& y, bool& menuShown);
