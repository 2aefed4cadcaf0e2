#include "platform/UserFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace plat {

namespace {

// The generic location plus the name, rather than Qt's per-application
// locations: those depend on the organisation and application names set on
// the application object, and the folders must not move when those change
// or before the object exists.
std::string folderUnder(QStandardPaths::StandardLocation generic, const char* homeDefault) {
    QString base = QStandardPaths::writableLocation(generic);
    // A relative XDG_CONFIG_HOME or XDG_DATA_HOME is invalid and ignored (it
    // would land in the current folder, which is the game folder).
    if (!base.isEmpty() && !QDir::isAbsolutePath(base)) {
        const QString home = QDir::homePath();
        base = QDir::isAbsolutePath(home) ? home + QLatin1String(homeDefault) : QString();
    }
    if (base.isEmpty()) return {};
    return QDir::cleanPath(base + QLatin1Char('/') + QLatin1String(kApplicationName)).toStdString();
}

}  // namespace

std::string userConfigFolder() { return folderUnder(QStandardPaths::GenericConfigLocation, "/.config"); }

std::string userDataFolder() { return folderUnder(QStandardPaths::GenericDataLocation, "/.local/share"); }

}  // namespace plat
