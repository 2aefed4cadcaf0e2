#include "platform/GuiApp.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace plat {

bool ensureGuiApplication() {
    if (QCoreApplication* app = QCoreApplication::instance()) return qobject_cast<QGuiApplication*>(app) != nullptr;
    // The application object lives as long as the process; the arguments
    // must outlive it too.
    static char arg0[] = "morvith";
    static char arg1[] = "-platform";
    static char arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    static int argc = 3;
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return app != nullptr;
}

}  // namespace plat

// GCC defines __SANITIZE_ADDRESS__ under -fsanitize=address; clang only
// answers __has_feature(address_sanitizer).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVITH_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(MORVITH_ASAN)
// fontconfig keeps the patterns of the fonts Qt loads in caches it never
// frees; the leak checker is told so here, in the file every program that
// draws text links, rather than in each test's environment.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
