// BMP loading through Qt's BMP reader, behind a check of the header so that a
// broken file is refused before anything is decoded or allocated.
#include "platform/Picture.h"

#include "platform/Streams.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace plat {

namespace {

constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;
constexpr uint64_t kMaxFileSize = uint64_t(512) * 1024 * 1024;

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// What the header promises, checked against the file. Returns false for a
// file that cannot be a usable BMP: wrong signature, a size of zero or
// beyond the pixel limit, or uncompressed pixel rows the file is too short
// to hold.
bool headerLooksSound(const uint8_t* data, size_t size) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
    const uint32_t headerSize = le32(data + 14);
    int64_t width, height;
    uint32_t bitCount, compression = 0;
    if (headerSize == 12) {  // OS/2 1.x core header: 16-bit sizes
        width = le16(data + 18);
        height = int16_t(le16(data + 20));
        bitCount = le16(data + 24);
    } else {
        if (headerSize < 16 || size < 14 + 20) return false;
        width = int32_t(le32(data + 18));
        height = int32_t(le32(data + 22));
        bitCount = le16(data + 28);
        if (headerSize >= 20 && size >= 14 + 20) compression = le32(data + 30);
    }
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) return false;
    // Uncompressed and bit-field images must hold every row in the file.
    if (compression == 0 || compression == 3 || compression == 6) {
        if (bitCount == 0 || bitCount > 64) return false;
        const uint64_t rowBytes = ((uint64_t(width) * bitCount + 31) / 32) * 4;
        const uint64_t offset = le32(data + 10);
        const uint64_t start = offset >= 14 + uint64_t(headerSize) && offset < size ? offset : 14 + uint64_t(headerSize);
        if (start + rowBytes * uint64_t(height) > size) return false;
    }
    return true;
}

}  // namespace

bool Picture::loadFromBytes(const uint8_t* data, size_t size) {
    setSize(0, 0);
    if (!data || size == 0 || size > kMaxFileSize || !headerLooksSound(data, size)) return false;

    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return false;
    // Only BMP, whatever the bytes look like: the game's pictures are BMPs.
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image) || image.isNull()) return false;
    if (int64_t(image.width()) * image.height() > kMaxPixels) return false;
    // Colour channels as stored, without blending over black: a 24-bit row
    // keeps what the file says even where a 32-bit file carries alpha.
    image = image.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return false;

    setSize(image.width(), image.height());
    if (empty()) return false;
    for (int y = 0; y < h_; ++y) {
        const uint32_t* s = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        uint32_t* d = scanLine(y);
        for (int x = 0; x < w_; ++x) d[x] = s[x] | 0xFF000000u;
    }
    return true;
}

bool Picture::loadFromStream(MemoryStream& stream) {
    const size_t pos = stream.position();
    const size_t size = stream.size();
    stream.seek(size);
    if (pos >= size) {
        setSize(0, 0);
        return false;
    }
    return loadFromBytes(stream.bytes().data() + pos, size - pos);
}

bool Picture::loadFromFile(const std::string& enginePath) {
    FileStream file;
    if (!file.open(enginePath) || file.size() > kMaxFileSize) {
        setSize(0, 0);
        return false;
    }
    std::vector<uint8_t> bytes(size_t(file.size()));
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) {
        setSize(0, 0);
        return false;
    }
    return loadFromBytes(bytes.data(), bytes.size());
}

}  // namespace plat
