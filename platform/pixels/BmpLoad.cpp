// BMP loading behind a check of the header, so that a broken file is refused
// before anything is decoded or allocated: the plain layouts are decoded
// here, the rest through Qt's BMP reader.
#include "platform/pixels/Picture.h"

#include "platform/QtModule.h"
#include "platform/files/Streams.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace plat {

namespace {

constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;
constexpr uint64_t kMaxFileSize = uint64_t(512) * 1024 * 1024;

uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const uint8_t* p) { return le16(p) | le16(p + 2) << 16; }

// The most pixels an RLE picture's file may promise per byte it has, beyond
// kPlausibleRlePixels. Its codes paint at most 255 pixels per two bytes;
// a picture whose size is several times what its codes could ever paint is
// mostly the blank its header asked for, and a kilobyte promising 30 million
// pixels is refused before they are allocated.
constexpr int64_t kRlePixelsPerByte = 1024;
constexpr int64_t kPlausibleRlePixels = int64_t(8) << 20;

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

// What the header promises, checked against the file before anything is
// decoded, so that a broken file fails as a whole instead of half-decoding:
// wrong signature, header or plane count; an unknown depth or compression;
// sizes of zero or beyond the pixel limit; a file, image or palette size
// larger than the file; absurd densities; colour masks without bits or
// overlapping; palette indices without a colour; RLE codes that leave the
// picture; and pixel rows the file is too short to hold. Returns what is
// wrong, or nullptr for a sound file.
//
// `data` holds the first `available` of the file's `size` bytes, at least
// kHeadBytes of them when the file has that many. The checks of RLE codes and
// palette indices read the rows: with fewer bytes at hand, a file that needs
// them gets kRowsNeeded.
constexpr size_t kHeadBytes = 256;  // the largest header, with room to spare
const char* const kRowsNeeded = "rows needed";

const char* headerFault(const uint8_t* data, size_t available, uint64_t size, BmpHeader& h) {
    if (size < 2 || data[0] != 'B' || data[1] != 'M') return "not a BMP file";
    if (size < 14 + 12) return "truncated file";
    if (!readHeader(data, available, h)) return size < 14 + 40 ? "truncated file" : "unsupported header";
    if (h.planes != 1) return "bad plane count";
    const bool core = h.headerSize == 12;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 24: break;
    case 16: case 32: if (core) return "unsupported colour depth"; break;
    default: return "unsupported colour depth";
    }
    switch (h.compression) {
    case kRgb: break;
    case kRle8: if (h.bitCount != 8) return "unsupported compression"; break;
    case kRle4: if (h.bitCount != 4) return "unsupported compression"; break;
    case kBitFields: case kAlphaBitFields:
        if (h.bitCount != 16 && h.bitCount != 32) return "unsupported compression";
        if (!bitFieldsSound(data, available, h)) return "bad colour masks";
        break;
    default: return "unsupported compression";  // JPEG, PNG and the OS/2 codings
    }
    const bool rle = h.compression == kRle8 || h.compression == kRle4;
    if (rle && h.height < 0) return "top-down RLE picture";
    const int64_t width = h.width, height = h.height < 0 ? -h.height : h.height;
    if (width <= 0 || height <= 0) return "bad picture size";
    if (width * height > kMaxPixels) return "picture too large";
    if (rle && width * height > kPlausibleRlePixels && uint64_t(width * height) / kRlePixelsPerByte > size)
        return "picture far larger than its file could fill";
    if (h.fileSize > size || h.imageSize > size) return "truncated file";
    if (h.densityX > kMaxDensity || h.densityY > kMaxDensity || h.densityX < 0 || h.densityY < 0)
        return "bad pixel density";

    uint32_t colours = 0;
    if (h.bitCount <= 8) {
        colours = h.coloursUsed == 0 ? (1u << h.bitCount) : h.coloursUsed;
        if (colours > (1u << h.bitCount)) return "bad palette size";
    } else if (h.coloursUsed > size / 4) {
        return "bad palette size";
    }

    const uint64_t headerEnd = 14 + uint64_t(h.headerSize);
    const uint64_t start = h.dataOffset >= headerEnd && h.dataOffset < size ? h.dataOffset : headerEnd;
    if (rle) {
        if (available < size) return kRowsNeeded;
        return rleSound(data + start, data + size, width, height, h.bitCount, colours) ? nullptr : "broken RLE data";
    }
    const uint64_t rowBytes = ((uint64_t(width) * h.bitCount + 31) / 32) * 4;
    if (start + rowBytes * uint64_t(height) > size) return "truncated file";
    if (h.bitCount <= 8) {
        if (available < size) return kRowsNeeded;
        if (!indicesSound(data + start, rowBytes, width, height, h.bitCount, colours)) return "palette index out of range";
    }
    return nullptr;
}

// The layouts game pictures are made in (uncompressed 1, 4, 8, 24 and 32-bit rows
// behind a Windows header, the pixels where the header says) are decoded
// here, straight into the picture: about ten times faster than Qt's reader,
// which goes through a QImage, and with the same result. Anything else goes
// to Qt's reader.
struct PlainLayout {
    uint64_t paletteAt = 0;  // 4 bytes a colour (1, 4 and 8-bit)
    uint64_t rowsAt = 0;     // the first row in the file
    uint64_t rowBytes = 0;
    bool topDown = false;
};

bool plainLayout(uint64_t size, const BmpHeader& h, PlainLayout& out) {
    if (h.compression != kRgb) return false;
    if (h.headerSize != 40 && h.headerSize != 108 && h.headerSize != 124) return false;
    if (h.bitCount != 1 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 24 && h.bitCount != 32) return false;
    const uint64_t height = uint64_t(h.height < 0 ? -h.height : h.height);
    uint64_t pos = 14 + uint64_t(h.headerSize);
    if (h.bitCount <= 8) {
        const uint64_t colours = h.coloursUsed == 0 ? (1u << h.bitCount) : h.coloursUsed;
        out.paletteAt = pos;
        pos += 4 * colours;
        // The palette may not end the file (Qt's reader refuses that).
        if (pos >= size) return false;
    }
    if (h.dataOffset < pos) return false;  // pixels inside the header: left to Qt's reader
    out.rowBytes = ((uint64_t(h.width) * h.bitCount + 31) / 32) * 4;
    if (h.dataOffset + out.rowBytes * height > size) return false;
    out.rowsAt = h.dataOffset;
    out.topDown = h.height < 0;
    return true;
}

// The 24-bit rows are read several bytes at a time, as little-endian words.
static_assert(std::endian::native == std::endian::little);

// The palette as pixels (1, 4 and 8-bit); indices beyond it were refused
// with the header.
void readPalette(const BmpHeader& h, const uint8_t* palette, uint32_t* colours) {
    std::fill(colours, colours + 256, 0xFF000000u);
    if (h.bitCount > 8) return;
    const uint32_t count = h.coloursUsed == 0 ? (1u << h.bitCount) : h.coloursUsed;
    for (uint32_t i = 0; i < count && i < 256; ++i) {
        const uint8_t* c = palette + 4 * i;
        colours[i] = 0xFF000000u | uint32_t(c[2]) << 16 | uint32_t(c[1]) << 8 | c[0];
    }
}

// One row of `width` pixels from its bytes in the file (`colours`: the
// palette of 1, 4 and 8-bit rows).
void decodeRow(uint32_t bitCount, const uint8_t* s, uint32_t* d, int width, const uint32_t* colours) {
    switch (bitCount) {
    case 1:
        for (int x = 0; x < width; ++x) d[x] = colours[(s[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int x = 0; x < width; ++x) d[x] = colours[(s[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
    case 8:
        for (int x = 0; x < width; ++x) d[x] = colours[s[x]];
        break;
    case 24: {
        // Four pixels at a time from two 8-byte reads of two pixels each
        // (blue, green, red in the low bytes of a little-endian read),
        // while the reads stay inside the row's pixel bytes; the last
        // ones one by one.
        int x = 0;
        for (; x + 5 <= width; x += 4, s += 12) {
            uint64_t a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + 6, 8);
            const uint64_t first = (a & 0xFFFFFFu) | ((a << 8) & 0xFFFFFF00000000u) | 0xFF000000FF000000u;
            const uint64_t second = (b & 0xFFFFFFu) | ((b << 8) & 0xFFFFFF00000000u) | 0xFF000000FF000000u;
            std::memcpy(d + x, &first, 8);
            std::memcpy(d + x + 2, &second, 8);
        }
        for (; x < width; ++x, s += 3) d[x] = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
        break;
    }
    default:
        for (int x = 0; x < width; ++x, s += 4) d[x] = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
        break;
    }
}

int pictureHeight(const BmpHeader& h) { return int(h.height < 0 ? -h.height : h.height); }

// The picture row that the file's row `fileRow` fills.
int pictureRow(const PlainLayout& layout, int height, int fileRow) { return layout.topDown ? fileRow : height - 1 - fileRow; }

void decodePlain(const BmpHeader& h, const PlainLayout& layout, const uint8_t* data, uint32_t* pixels) {
    const int width = int(h.width), height = pictureHeight(h);
    uint32_t colours[256];
    readPalette(h, data + layout.paletteAt, colours);
    for (int k = 0; k < height; ++k)
        decodeRow(h.bitCount, data + layout.rowsAt + uint64_t(k) * layout.rowBytes,
                  pixels + size_t(pictureRow(layout, height, k)) * size_t(width), width, colours);
}

// The rows of a 24 or 32-bit picture, read a piece of about 64 KiB at a
// time: small enough to stay in the processor's caches between the read
// and the decoding. False when a piece cannot be read.
bool decodePlainInPieces(const BmpHeader& h, const PlainLayout& layout, const Picture::PieceReader& read, uint32_t* pixels) {
    constexpr uint64_t kPieceBytes = 64 * 1024;
    const int width = int(h.width), height = pictureHeight(h);
    const uint64_t rowsPerPiece = std::max<uint64_t>(1, kPieceBytes / layout.rowBytes);
    std::vector<uint8_t> piece(size_t(std::min<uint64_t>(rowsPerPiece, uint64_t(height)) * layout.rowBytes));
    const uint32_t* noPalette = nullptr;  // 24 and 32-bit rows have none
    for (int k = 0; k < height;) {
        const int rows = int(std::min<uint64_t>(rowsPerPiece, uint64_t(height - k)));
        if (!read(layout.rowsAt + uint64_t(k) * layout.rowBytes, piece.data(), size_t(rows * layout.rowBytes))) return false;
        for (int i = 0; i < rows; ++i, ++k)
            decodeRow(h.bitCount, piece.data() + uint64_t(i) * layout.rowBytes,
                      pixels + size_t(pictureRow(layout, height, k)) * size_t(width), width, noPalette);
    }
    return true;
}

void tell(std::string* why, const char* reason) {
    if (why) *why = reason;
}

// A load that failed: tells why, and what the header said of the size (from
// the file's first `available` bytes). A refusal for the budget is noted
// where storage is refused (with the size asked for), not here.
void noteFailure(const uint8_t* data, size_t available) {
    BmpHeader h;
    const bool known = data && readHeader(data, available, h);
    const int64_t height = h.height < 0 ? -h.height : h.height;
    notePictureFailure(known ? h.width : 0, known ? height : 0, false);
}

}  // namespace

bool Picture::loadFromBytes(const uint8_t* data, size_t size, std::string* why) {
    auto fail = [&](const char* reason) {
        setSize(0, 0);
        tell(why, reason);
        noteFailure(data, size);
        return false;
    };
    auto refuse = [&](int64_t width, int64_t height) {
        setSize(0, 0);
        tell(why, overBudgetReason());
        notePictureFailure(width, height, true);
        return false;
    };
    if (!data || size == 0) return fail("empty file");
    if (size > kMaxFileSize) return fail("file too large");
    BmpHeader h;
    if (const char* fault = headerFault(data, size, size, h)) return fail(fault);
    if (!mayHold(h.width, pictureHeight(h))) return refuse(h.width, pictureHeight(h));

    PlainLayout layout;
    if (plainLayout(size, h, layout)) {
        uint32_t* pixels = storageToOverwrite(int(h.width), pictureHeight(h));
        if (!pixels) return refuse(h.width, pictureHeight(h));
        decodePlain(h, layout, data, pixels);
        return true;
    }

    // Kinds the decoder above leaves alone (compressed rows, bit fields,
    // old headers) go to Qt's reader.
    std::string reason;
    const QtModule* qt = qtModule(&reason);
    if (!qt) return fail(("cannot decode this kind of picture: " + reason).c_str());
    int width = 0, height = 0;
    std::vector<uint32_t> decoded;
    if (!qt->decodeBmp(data, size, width, height, decoded, reason)) return fail(reason.c_str());
    uint32_t* pixels = storageToOverwrite(width, height);
    if (!pixels) return refuse(width, height);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i) pixels[i] = decoded[i] | 0xFF000000u;
    return true;
}

bool Picture::loadFromPieces(uint64_t size, const PieceReader& read, std::string* why) {
    uint8_t head[kHeadBytes];
    size_t available = 0;  // of head, once read
    auto fail = [&](const char* reason) {
        setSize(0, 0);
        tell(why, reason);
        noteFailure(head, available);
        return false;
    };
    if (size == 0) return fail("empty file");
    if (size > kMaxFileSize) return fail("file too large");
    if (!read(0, head, size_t(std::min<uint64_t>(size, kHeadBytes)))) return fail("cannot read the file");
    available = size_t(std::min<uint64_t>(size, kHeadBytes));
    if (available == size) return loadFromBytes(head, available, why);

    BmpHeader h;
    const char* fault = headerFault(head, available, size, h);
    if (!fault || fault == kRowsNeeded) {
        // Refused before the file's bytes are read whole.
        if (!mayHold(h.width, pictureHeight(h))) {
            setSize(0, 0);
            tell(why, overBudgetReason());
            notePictureFailure(h.width, pictureHeight(h), true);
            return false;
        }
    }
    PlainLayout layout;
    if (!fault && (h.bitCount == 24 || h.bitCount == 32) && plainLayout(size, h, layout)) {
        uint32_t* pixels = storageToOverwrite(int(h.width), pictureHeight(h));
        if (!pixels) {
            tell(why, overBudgetReason());
            return false;
        }
        if (!decodePlainInPieces(h, layout, read, pixels)) return fail("cannot read the file");
        return true;
    }
    if (fault && fault != kRowsNeeded) return fail(fault);
    // Not value-initialised: the read fills it.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size_t(size)]);
    if (!read(0, bytes.get(), size_t(size))) return fail("cannot read the file");
    return loadFromBytes(bytes.get(), size_t(size), why);
}

bool Picture::loadFromStream(MemoryStream& stream, std::string* why) {
    const size_t pos = stream.position();
    const size_t size = stream.size();
    stream.seek(size);
    if (pos >= size) {
        setSize(0, 0);
        tell(why, "empty file");
        notePictureFailure(0, 0, false);
        return false;
    }
    return loadFromBytes(stream.bytes().data() + pos, size - pos, why);
}

bool Picture::loadFromFile(const std::string& enginePath, std::string* why) {
    FileStream file;
    if (!file.open(enginePath)) {
        setSize(0, 0);
        tell(why, "cannot open the file");
        notePictureFailure(0, 0, false);
        return false;
    }
    return loadFromPieces(
        file.size(),
        [&](uint64_t offset, uint8_t* dst, size_t n) {
            file.seek(offset);
            return file.read(dst, n) == n;
        },
        why);
}

}  // namespace plat
