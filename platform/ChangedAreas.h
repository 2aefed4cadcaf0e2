// Which parts of a picture changed since a copy of it was taken, and bringing
// the copy up to date. The window shows its copy of the canvas; at each
// showing only the changed areas are copied and painted again.
#pragma once

#include "platform/Picture.h"
#include "platform/Win32Types.h"

#include <cstddef>
#include <vector>

namespace plat {

// Copies into `copy` every pixel of `from` that differs from it (both the same
// size) and returns the changed areas: runs of changed pixels on a row that lie
// less than a gap apart are one span, and spans of the same columns on
// consecutive rows are one rectangle. Two strips far apart on the screen are
// two rectangles, not the screen between them. When more than `maxAreas`
// rectangles would be needed, the one rectangle around all of them is
// returned instead. Empty when nothing changed.
std::vector<Rect> copyChangedAreas(const Picture& from, Picture& copy, size_t maxAreas = 32);

}  // namespace plat
