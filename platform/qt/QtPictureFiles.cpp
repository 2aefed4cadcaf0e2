// BMP decoding and PNG writing through Qt's image readers and writers.
#include "platform/qt/QtPictureFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace plat {

bool decodeBmpWithQt(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint32_t>& pixels,
                     std::string& why) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        why = "cannot read the picture";
        return false;
    }
    // Only BMP, whatever the bytes look like: the game's pictures are BMPs.
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        why = "cannot decode the picture";
        return false;
    }
    // Colour channels as stored, without blending over black: a 24-bit row
    // keeps what the file says even where a 32-bit file carries alpha.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            why = "cannot decode the picture";
            return false;
        }
    }
    width = image.width();
    height = image.height();
    pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        std::copy(s, s + width, pixels.data() + size_t(y) * size_t(width));
    }
    return true;
}

bool savePngWithQt(const uint32_t* pixels, int width, int height, const std::string& path) {
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(path), "PNG");
}

}  // namespace plat
