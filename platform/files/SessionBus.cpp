// Pointing Qt at the desktop's session bus, so that it starts none of its own.
#include "platform/files/SessionBus.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plat {

namespace {

// An empty PATH entry means the current folder, hence the ".".
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    // With <= a trailing colon still yields its empty entry: for "/bin:" the second round starts
    // at 5, the size, checks "." and leaves start at 6.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

void avoidSessionBusLaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address && *address) || onPath("dbus-launch")) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string dir = runtime && *runtime ? runtime : "/run/user/" + std::to_string(getuid());
    // The 1 (overwrite) is needed because an address that is set but empty also gets here. User
    // 1000 without XDG_RUNTIME_DIR gets unix:path=/run/user/1000/bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir + "/bus").c_str(), 1);
}

}  // namespace plat
