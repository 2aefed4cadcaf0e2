// The player's settings and data folders under the XDG base directories.
#include "platform/files/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace plat {

namespace {

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// The generic XDG location plus the name, not a per-application one that
// would move with names set elsewhere.
std::string folderUnder(const char* variable, const char* homeDefault) {
    std::filesystem::path base;
    // An unset, empty or relative XDG_CONFIG_HOME or XDG_DATA_HOME is
    // ignored: a relative one would land in the current folder, which is the
    // game folder.
    if (const char* value = std::getenv(variable); value && *value == '/') {
        base = value;
    } else {
        const std::filesystem::path home = homeFolder();
        if (!home.is_absolute()) return {};
        base = home / homeDefault;
    }
    return (base / kApplicationName).lexically_normal().string();
}

}  // namespace

std::string userConfigFolder() { return folderUnder("XDG_CONFIG_HOME", ".config"); }

std::string userDataFolder() { return folderUnder("XDG_DATA_HOME", ".local/share"); }

}  // namespace plat
