// What the rest of the player reaches of this module (see platform/QtModule.h).
#include "platform/QtModule.h"
#include "platform/qt/QtHost.h"
#include "platform/qt/QtPictureFiles.h"

extern "C" __attribute__((visibility("default"))) const plat::QtModule* morvith_qt_module() {
    static const plat::QtModule module{&plat::makeQtHost, &plat::decodeBmpWithQt, &plat::savePngWithQt};
    return &module;
}
