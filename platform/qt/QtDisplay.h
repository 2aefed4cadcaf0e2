// The desktop's display as the engine sees it: never switched, reported as
// the screen is.
#pragma once

#include "platform/Host.h"

#include <memory>

namespace plat {

std::unique_ptr<DisplaySettings> makeQtDisplay();

// The primary screen's mode (800 x 600 x 32 at 60 Hz when there is none).
DevMode qtScreenMode();

}  // namespace plat
