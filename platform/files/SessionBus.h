// The desktop's session bus, as Qt looks for it at start-up.
#pragma once

namespace plat {

// Qt asks for the session bus while it starts (the theme, the accessibility
// bridge, global menus). With no bus address set, the bus library would
// launch dbus-launch to start a bus; where that program is not installed,
// every attempt is a failed process launch. When no address is set and the
// program is missing, this points the library at the per-user bus socket
// ($XDG_RUNTIME_DIR/bus), which it uses when a bus runs and otherwise gives
// up on at once. Call before the Qt application object is made.
void avoidSessionBusLaunch();

}  // namespace plat
