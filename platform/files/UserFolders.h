// Where the player keeps what is its own: settings, and saved games.
//
// These are the desktop's per-user folders named after the application
// (the XDG base directories): a game folder may be read-only, shared between
// users or installed by the system, so nothing of the player's is ever
// written there.
#pragma once

#include <string>

namespace plat {

// The application name the folders (and Qt's application object) use.
inline constexpr char kApplicationName[] = "Morvith";
// The name of the installed desktop entry (without ".desktop"), which the
// desktop matches the running windows to for their icon and name; the same
// name as MORVITH_APP_ID in the top CMakeLists.txt.
inline constexpr char kDesktopId[] = "org.morvith.morvith";

// $XDG_CONFIG_HOME/Morvith, usually ~/.config/Morvith: settings.
std::string userConfigFolder();
// $XDG_DATA_HOME/Morvith, usually ~/.local/share/Morvith: saved games.
std::string userDataFolder();

// Both come back empty when the desktop gives no such folder (no home
// folder); the player then keeps nothing. The folders are not created here:
// whoever writes the first file creates them.

}  // namespace plat
