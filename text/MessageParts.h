// The steps of showing a message, each in its own file of text/.
#pragma once

#include "engine/Script.h"

#include <cstdint>
#include <string>

// The message with "％１", "％２" and "％３" replaced by the three names, in
// that order.
std::string fillPlaceholders(const std::string& text, const std::string& name, const std::string& nick,
                             const std::string& reading);  // text/Placeholders.cpp

// One colour byte of the darkened background under the text window.
uint8_t darkenedByte(uint8_t b);  // text/Composite.cpp
// Saves the background under the window and builds the darkened backdrop
// with the frame over it.
void buildTextWindowComposite(Script& e);  // text/Composite.cpp

// Writes the message onto textWindowCanvas, at most three lines, and places
// the indicator after the last line. Returns how many bytes of the text the
// lines hold (the rest is not shown); lint uses it to name what is cut off.
size_t layoutMessage(Script& e, const std::string& text);  // text/LineLayout.cpp
