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

