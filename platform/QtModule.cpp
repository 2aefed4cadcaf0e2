// Finding and loading the Qt module: linked in, beside the program, or installed.
#include "platform/QtModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

// Weak: null unless the program links the module in (the tests do).
extern "C" const plat::QtModule* morvith_qt_module() __attribute__((weak));

namespace plat {

namespace {

constexpr const char* kModuleFile = "libmorvith-qt.so";

// Only beside the program, in the build tree, or in the library folder of
// its installation prefix: never a path from the environment or the current
// folder (the game's folder, which is untrusted).
std::vector<std::filesystem::path> moduleCandidates() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || self.empty()) return {};
    const std::filesystem::path dir = self.parent_path();
    std::vector<std::filesystem::path> out{dir / kModuleFile};
#ifdef MORVITH_QT_MODULE_INSTALL_DIR
    // Relative to the prefix the program was installed under.
    out.push_back(dir.parent_path() / MORVITH_QT_MODULE_INSTALL_DIR / kModuleFile);
#endif
    return out;
}

const QtModule* loadModule(std::string& why) {
    if (morvith_qt_module) return morvith_qt_module();
    std::string tried;
    for (const std::filesystem::path& path : moduleCandidates()) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            tried += (tried.empty() ? "" : ", ") + path.string();
            continue;
        }
        // The module's Qt stays loaded for the rest of the process: Qt does
        // not support being unloaded.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            const char* err = dlerror();
            why = "cannot load " + path.string() + ": " + (err ? err : "unknown error");
            return nullptr;
        }
        using Entry = const QtModule* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, "morvith_qt_module"));
        if (!entry) {
            why = path.string() + " is not the player's Qt module";
            return nullptr;
        }
        return entry();
    }
    why = "the player's Qt module is missing (looked for " + (tried.empty() ? std::string(kModuleFile) : tried) + ")";
    return nullptr;
}

}  // namespace

const QtModule* qtModule(std::string* why) {
    static std::once_flag once;
    static const QtModule* module = nullptr;
    static std::string reason;
    std::call_once(once, [] { module = loadModule(reason); });
    if (!module && why) *why = reason;
    return module;
}

}  // namespace plat
