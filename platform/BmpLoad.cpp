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

// Densities beyond this (25,400 dots per inch) are not a real device's.
constexpr int64_t kMaxDensity = 1000000;

enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

struct BmpHeader {
    uint32_t fileSize = 0, dataOffset = 0, headerSize = 0;
    int64_t width = 0, height = 0;  // height as stored: negative = rows top down
    uint32_t planes = 0, bitCount = 0, compression = kRgb, imageSize = 0, coloursUsed = 0;
    int64_t densityX = 0, densityY = 0;
};

bool readHeader(const uint8_t* data, size_t size, BmpHeader& h) {
    if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
    h.fileSize = le32(data + 2);
    h.dataOffset = le32(data + 10);
    h.headerSize = le32(data + 14);
    const uint8_t* p = data + 14;
    if (h.headerSize == 12) {  // OS/2 1.x core header: 16-bit sizes
        h.width = le16(p + 4);
        h.height = le16(p + 6);
        h.planes = le16(p + 8);
        h.bitCount = le16(p + 10);
        return true;
    }
    switch (h.headerSize) {
    case 40: case 52: case 56: case 64: case 108: case 124: break;
    default: return false;
    }
    if (size < 14 + size_t(h.headerSize)) return false;
    h.width = int32_t(le32(p + 4));
    h.height = int32_t(le32(p + 8));
    h.planes = le16(p + 12);
    h.bitCount = le16(p + 14);
    h.compression = le32(p + 16);
    h.imageSize = le32(p + 20);
    h.densityX = int32_t(le32(p + 24));
    h.densityY = int32_t(le32(p + 28));
    h.coloursUsed = le32(p + 32);
    return true;
}

bool bitFieldsSound(const uint8_t* data, size_t size, const BmpHeader& h) {
    const size_t count = h.compression == kAlphaBitFields || h.headerSize >= 56 ? 4 : 3;
    const size_t at = 14 + 40;
    if (size < at + 4 * count) return false;
    const uint64_t limit = h.bitCount == 32 ? 0xFFFFFFFFull : 0xFFFFull;
    uint32_t seen = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t mask = le32(data + at + 4 * i);
        if (mask == 0) {
            if (i < 3) return false;  // red, green and blue must each have bits
            continue;
        }
        const uint32_t low = mask >> __builtin_ctz(mask);
        if ((low & (low + 1)) != 0 || mask > limit || (mask & seen) != 0) return false;
        seen |= mask;
    }
    return true;
}

// Every palette index of an uncompressed 1, 4 or 8-bit picture must name a
// palette entry.
bool indicesSound(const uint8_t* rows, uint64_t rowBytes, int64_t width, int64_t height, uint32_t bits, uint32_t colours) {
    if (colours >= (1u << bits)) return true;
    const uint32_t perByte = 8 / bits, mask = (1u << bits) - 1;
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* row = rows + y * rowBytes;
        for (int64_t x = 0; x < width; ++x) {
            const uint32_t byte = row[x / perByte];
            const uint32_t shift = 8 - bits * (1 + uint32_t(x % perByte));
            if (((byte >> shift) & mask) >= colours) return false;
        }
    }
    return true;
}

// Walks an RLE4 / RLE8 stream: every run, literal and skip must stay inside
// the picture, every index must name a palette entry, and the data must not
// end inside a code. An early end of the picture (with or without its code)
// leaves the rest unset, which is allowed.
bool rleSound(const uint8_t* p, const uint8_t* end, int64_t width, int64_t height, uint32_t bits, uint32_t colours) {
    int64_t x = 0, y = 0;
    auto indexOk = [&](uint32_t v) { return v < colours; };
    while (end - p >= 2) {
        const uint32_t n = p[0], c = p[1];
        p += 2;
        if (n > 0) {
            if (y >= height || x + n > width) return false;
            if (bits == 8 ? !indexOk(c) : (!indexOk(c >> 4) || (n > 1 && !indexOk(c & 15)))) return false;
            x += n;
        } else if (c == 0) {
            x = 0;
            ++y;
            if (y > height) return false;
        } else if (c == 1) {
            return true;
        } else if (c == 2) {
            if (end - p < 2) return false;
            x += p[0];
            y += p[1];
            p += 2;
            if (x > width || y > height) return false;
        } else {
            const uint32_t bytes = bits == 8 ? c : (c + 1) / 2;
            const uint32_t padded = bytes + (bytes & 1);
            if (uint64_t(end - p) < padded || y >= height || x + c > width) return false;
            for (uint32_t i = 0; i < c; ++i) {
                const uint32_t v = bits == 8 ? p[i] : (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 15);
                if (!indexOk(v)) return false;
            }
            x += c;
            p += padded;
        }
    }
    return p == end;
}

// What the header promises, checked against the file before Qt decodes it,
// so that a broken file fails as a whole instead of half-decoding: wrong
// signature, header or plane count; an unknown depth or compression; sizes of
// zero or beyond the pixel limit; a file, image or palette size larger than
// the file; absurd densities; colour masks without bits or overlapping;
// palette indices without a colour; RLE codes that leave the picture; and
// pixel rows the file is too short to hold.
bool headerLooksSound(const uint8_t* data, size_t size) {
    BmpHeader h;
    if (!readHeader(data, size, h)) return false;
    if (h.planes != 1) return false;
    const bool core = h.headerSize == 12;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 24: break;
    case 16: case 32: if (core) return false; break;
    default: return false;
    }
    switch (h.compression) {
    case kRgb: break;
    case kRle8: if (h.bitCount != 8) return false; break;
    case kRle4: if (h.bitCount != 4) return false; break;
    case kBitFields: case kAlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32) return false;
        if (!bitFieldsSound(data, size, h)) return false;
        break;
    default: return false;  // JPEG, PNG and the OS/2 codings
    }
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    if (rle && h.height < 0) return false;  // RLE pictures are bottom up only
    const int64_t width = h.width, height = h.height < 0 ? -h.height : h.height;
    if (width <= 0 || height <= 0 || width * height > kMaxPixels) return false;
    if (h.fileSize > size || h.imageSize > size) return false;
    if (h.densityX > kMaxDensity || h.densityY > kMaxDensity || h.densityX < 0 || h.densityY < 0) return false;

    uint32_t colours = 0;
    if (h.bitCount <= 8) {
        colours = h.coloursUsed == 0 ? (1u << h.bitCount) : h.coloursUsed;
        if (colours > (1u << h.bitCount)) return false;
    } else if (h.coloursUsed > size / 4) {
        return false;
    }

    const uint64_t headerEnd = 14 + uint64_t(h.headerSize);
    const uint64_t start = h.dataOffset >= headerEnd && h.dataOffset < size ? h.dataOffset : headerEnd;
    if (rle) return rleSound(data + start, data + size, width, height, h.bitCount, colours);
    const uint64_t rowBytes = ((uint64_t(width) * h.bitCount + 31) / 32) * 4;
    if (start + rowBytes * uint64_t(height) > size) return false;
    if (h.bitCount <= 8) return indicesSound(data + start, rowBytes, width, height, h.bitCount, colours);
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
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
        image = image.convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) return false;
    }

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
