// The desktop host: real windows on Qt 6 Widgets. The Qt types stay in
// QtHost.cpp; the program only sees the Host interface.
#pragma once

#include "platform/Host.h"

#include <memory>

namespace plat {

// Creates the Qt application object and the host. argc and argv are passed
// to Qt, which may take its own options from them.
std::unique_ptr<Host> makeQtHost(int& argc, char** argv);

}  // namespace plat
