// The Qt font for a canvas font.
#include "platform/qt/QtFont.h"

#include "platform/fonts/FontMap.h"

#include <QString>
#include <QStringList>

namespace plat {

QFont qtFontFor(const Font& font) {
    const QString family = QString::fromStdString(fontFamilyFor(font.name));
    QFont f(family);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setKerning(false);
    // Fixed hinting, so that the window draws the glyphs the pictures have
    // whatever the desktop's font settings say.
    f.setHintingPreference(QFont::PreferFullHinting);
    // Characters the family lacks come from another Japanese font rather
    // than from whatever Latin font Qt would pick.
    QStringList families{family};
    for (const char* extra : {"IPAPGothic", "IPAGothic", "IPAMincho", "IPAPMincho"})
        if (family != QLatin1String(extra)) families << QString::fromLatin1(extra);
    f.setFamilies(families);
    f.setPixelSize(fontPixelSizeFor(font));
    return f;
}

}  // namespace plat
