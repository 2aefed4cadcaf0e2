// What the choice menu's files share.
#pragma once

#include "engine/Operations.h"

#include <cstdint>

// Lays out and draws the options named by the next operand, then reads the
// close flag when `withCloseFlag` (command 2841). Installs input mode 2.
void showChoices(Script& e, bool withCloseFlag);  // text/ChoiceMenu.cpp

// The option's two looks over a copy of the background: `normal` darkened
// and warmed, `highlighted` with its red halved. Only the rows 5 to H - 6
// and the columns from 3 on are tinted.
void tintChoiceLooks(plat::Picture& normal, plat::Picture& highlighted);  // text/ChoiceTint.cpp

// v x 0.6 as the product of v and the double nearest to 0.6, truncated: that
// double lies a little below 0.6, so the result is the largest integer
// strictly below 3v/5 (and 0 for 0).
constexpr uint32_t timesPointSix(uint32_t v) { return v == 0 ? 0 : (3 * v - 1) / 5; }
constexpr uint32_t timesHalf(uint32_t v) { return v / 2; }
