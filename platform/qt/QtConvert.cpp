// Engine texts and pictures in Qt's types.
#include "platform/qt/QtConvert.h"

#include "platform/files/Codepage.h"

namespace plat {

// Converts texts between CP932 and QString by way of UTF-8, and wraps a picture's pixel storage in
// a QImage that shares it.
QString toQt(const std::string& cp932) { return QString::fromStdString(cp932ToUtf8(cp932)); }

std::string fromQt(const QString& text) {
    std::string out;
    // Goes by whole code points, so a character that takes two UTF-16 units gives one '?' rather
    // than two.
    for (char32_t c : text.toUcs4()) {
        std::string bytes;
        if (utf8ToCp932(QString::fromUcs4(&c, 1).toStdString(), bytes))
            out += bytes;
        else
            out += '?';
    }
    return out;
}

QImage imageOf(const Picture& p) {
    const PixelBuffer* px = p.pixelData();
    if (p.empty() || !px) return QImage();
    return QImage(reinterpret_cast<const uchar*>(px->data()), p.width(), p.height(), p.width() * 4,
                  QImage::Format_RGB32);
}

}  // namespace plat
