// What the region commands share: reading their operands, choosing the rows
// a target names, and drawing a row's pictures onto the back buffer.
#pragma once

#include "engine/Operations.h"

#include <array>
#include <cstddef>
#include <string>

// Reads the next operand (with variable substitution) into the engine's token.
std::string readOperand(Script& e);
// A number operand: the decimal integer at the start of the token.
int32_t readNumberOperand(Script& e);
// An operand that passes through the 50-byte scratch text argText[slot]: at
// most 49 bytes of it are kept.
std::string readShortOperand(Script& e, int slot);

// The rows a target selects: every row in use whose group is the target, or,
// when no group matched, the first row in use whose name is the target.
struct TargetRows {
    std::array<rgnpack*, 70> rows{};
    size_t count = 0;
    bool byGroup = false;

    rgnpack** begin() { return rows.data(); }
    rgnpack** end() { return rows.data() + count; }
};
TargetRows selectTarget(Script& e, const std::string& target);

// The lowest-numbered row not in use, or nullptr when all 70 are taken.
rgnpack* firstFreeRow(Script& e);

// A button picture from the archive or a loose file (a missing member ends the
// process; a broken one leaves it empty), transparent with lime.
void loadButtonPicture(Script& e, const std::string& member, plat::Picture& pic);

// Draws a picture onto the back buffer as it stands: a transparent picture
// skips lime, any other is copied pixel for pixel whatever copy mode the back
// buffer was left in.
void drawOnBackBuffer(Script& e, int32_t x, int32_t y, const plat::Picture& pic);

// Copies the back buffer's saveRect area into the row's underPicture,
// stretched to underPicture's size.
void saveUnderRegion(Script& e, rgnpack& row);

// Clears what a freed row loses: its script positions, action and flags.
void freeRegionRow(rgnpack& row);
