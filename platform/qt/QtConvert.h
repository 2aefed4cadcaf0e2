// Engine values in Qt's types: CP932 texts as QStrings and back, pictures
// as QImages over their own pixels.
#pragma once

#include "platform/pixels/Picture.h"

#include <QImage>
#include <QString>

#include <string>

namespace plat {

QString toQt(const std::string& cp932);

// Unicode text to CP932; a character the code page lacks becomes '?', as a
// Windows edit box would give it to an ANSI program.
std::string fromQt(const QString& text);

// A picture's pixels as a QImage without copying (valid while the picture
// is not drawn on).
QImage imageOf(const Picture& p);

}  // namespace plat
