// Comparing pictures in tests.
#pragma once

#include "platform/pixels/Picture.h"

namespace mt {

// Same size and the same stored words everywhere.
bool samePixels(const plat::Picture& a, const plat::Picture& b);

}  // namespace mt
