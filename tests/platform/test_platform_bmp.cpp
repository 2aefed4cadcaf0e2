// BMP loading against BMP Suite 2.8: every good file decodes to the right
// picture, every bad one is refused whole, the questionable ones never crash.
#include "platform/pixels/Picture.h"
#include "platform/files/Streams.h"
#include "tests/support/Bmp.h"
#include "tests/support/Pixels.h"
#include "tests/support/Process.h"
#include "tests/support/TestFolder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using mt::samePixels;
using plat::Picture;

namespace {

// Ends in a slash because the tests append "good/", "bad/", "questionable/" or "x/" and a file
// name straight onto it.
const std::string kSuite = mt::testDataDir() + "/bmpsuite/";

// Stream-buffer iterators take every byte as it is, whitespace included. A file that cannot be
// opened gives an empty vector and no error, so a test that relies on the content has to check for
// that itself.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory iteration has no fixed order; going through a set sorts the names, so failures come up
// in the same order on each machine. Subfolders are not entered, and only the exact extension
// ".bmp" counts.
std::vector<std::string> filesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(kSuite + folder))
        if (e.path().extension() == ".bmp") names.insert(e.path().filename().string());
    return {names.begin(), names.end()};
}

// A failed load is recorded as a test failure but does not stop the caller, which then goes on
// with whatever picture the load left behind.
Picture load(const std::string& relative) {
    Picture p;
    EXPECT_TRUE(p.loadFromFile(kSuite + relative)) << relative;
    return p;
}

// Largest difference of any colour byte between two same-sized pictures.
int maxDifference(const Picture& a, const Picture& b) {
    // The bounds come from the first picture alone, so the second must be at least as large.
    // Shifts 0, 8 and 16 visit the three colour bytes; the top byte is left out.
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift = 0; shift < 24; shift += 8) {
                // Both bytes become int before the subtraction, since unsigned values would wrap:
                // 0x10 against 0x18 must give -8, and so 8, not a number near four billion.
                const int d = std::abs(int((a.scanLine(y)[x] >> shift) & 0xFF) - int((b.scanLine(y)[x] >> shift) & 0xFF));
                worst = std::max(worst, d);
            }
    return worst;
}

}  // namespace

TEST(BmpSuite, GoodFilesLoadWithTheirSize) {
    const std::vector<std::string> files = filesIn("good");
    // The exact count keeps the loop below from passing on an incomplete folder. Adding or
    // removing a suite file means changing this number.
    ASSERT_EQ(files.size(), 27u) << "BMP Suite missing under " << kSuite;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        Picture p = load("good/" + name);
        // The size shared by all good files but the four named below. With one byte a pixel and
        // rows padded to four, widths 124 to 127 need 0, 3, 2 and 1 bytes of padding, so each
        // remainder is met.
        int w = 127, h = 64;
        if (name == "pal8nonsquare.bmp") h = 32;
        if (name == "pal8w124.bmp") w = 124, h = 61;
        if (name == "pal8w125.bmp") w = 125, h = 62;
        if (name == "pal8w126.bmp") w = 126, h = 63;
        EXPECT_EQ(p.width(), w);
        EXPECT_EQ(p.height(), h);
        // The top byte of each decoded pixel must be 0xFF, whatever the file kept in its spare or
        // alpha byte.
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) ASSERT_EQ(p.scanLine(y)[x] >> 24, 0xFFu);
    }
}

TEST(BmpSuite, EncodingsOfOnePictureDecodeAlike) {
    // The suite draws one picture in many encodings: the same picture must
    // come out of each, exactly where the colours are the same.
    const Picture reference = load("good/rgb24.bmp");
    // Two corners pin the reference down before anything is compared with it. Red at the top left
    // would turn blue if the channels were swapped, and the black corner at the bottom left would
    // trade places with it if the rows were upside down.
    ASSERT_EQ(reference.pixel(0, 0), plat::rgb(255, 0, 0)) << "the file stores B, G, R = 00 00 FF there";
    ASSERT_EQ(reference.pixel(0, 63), plat::rgb(0, 0, 0));
    const std::vector<std::vector<std::string>> groups = {
        {"rgb24.bmp", "rgb24pal.bmp", "rgb32.bmp", "rgb32bf.bmp", "rgb32bfdef.bmp"},
        {"pal8.bmp", "pal8-0.bmp", "pal8os2.bmp", "pal8rle.bmp", "pal8topdown.bmp", "pal8v4.bmp", "pal8v5.bmp"},
        {"pal4.bmp", "pal4rle.bmp"},
        {"rgb16.bmp", "rgb16bfdef.bmp"},
        {"rgb16-565.bmp", "rgb16-565pal.bmp"},
        {"pal1.bmp", "pal1wb.bmp"},
    };
    // Members of a group must match to the last bit. The first name is also loaded a second time
    // and compared with itself, which keeps the loop simple.
    for (const auto& group : groups) {
        const Picture first = load("good/" + group[0]);
        for (const std::string& name : group) EXPECT_TRUE(samePixels(first, load("good/" + name))) << name;
    }
    // Fewer colours, same picture: close to the 24-bit one.
    EXPECT_LE(maxDifference(reference, load("good/pal8.bmp")), 50);
    // Five bits give 32 levels, about 255 / 31 = 8.2 apart, so a colour cut down to them can be
    // off by nearly a whole step. A limit of 9 allows that and little more.
    EXPECT_LE(maxDifference(reference, load("good/rgb16.bmp")), 9);
    EXPECT_LE(maxDifference(reference, load("good/rgb16-565.bmp")), 9);
}

TEST(BmpSuite, BadFilesAreRefusedAndLeaveAnEmptyPicture) {
    const std::vector<std::string> files = filesIn("bad");
    ASSERT_EQ(files.size(), 20u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        // Starts with pixels of its own, so that an empty picture afterwards proves the failed
        // load cleared it, not that it had been empty all along.
        Picture p(5, 5);
        EXPECT_FALSE(p.loadFromFile(kSuite + "bad/" + name));
        EXPECT_TRUE(p.empty());
        EXPECT_EQ(p.width(), 0);
    }
}

TEST(BmpSuite, QuestionableAndRelatedFilesNeverCrash) {
    std::vector<std::string> files;
    for (const std::string& n : filesIn("questionable")) files.push_back("questionable/" + n);
    for (const std::string& n : filesIn("x")) files.push_back("x/" + n);
    // A lower bound only: it guards against a loop over nothing, while the suite may grow.
    ASSERT_GE(files.size(), 40u);
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        Picture p;
        // Either outcome is accepted, but nothing in between: a loaded picture has a real size and
        // opaque pixels, a refused one is empty.
        if (p.loadFromFile(kSuite + name)) {
            EXPECT_GT(p.width(), 0);
            EXPECT_GT(p.height(), 0);
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) ASSERT_EQ(p.scanLine(y)[x] >> 24, 0xFFu);
        } else {
            EXPECT_TRUE(p.empty());
        }
    }
}

TEST(BmpLoad, TruncatedAndCutFilesAreRefused) {
    for (const char* name : {"good/rgb24.bmp", "good/pal8.bmp", "good/pal4rle.bmp", "good/pal8os2.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = readBytes(kSuite + name);
        ASSERT_FALSE(whole.empty());
        // One byte short, half the file, then cuts in or near the headers: 14 bytes are the file
        // header alone, 2 just the "BM" mark, and 0 nothing at all.
        for (size_t cut : {whole.size() - 1, whole.size() / 2, size_t(60), size_t(14), size_t(2), size_t(0)}) {
            Picture p(3, 3);
            EXPECT_FALSE(p.loadFromBytes(whole.data(), cut)) << cut;
            EXPECT_TRUE(p.empty());
        }
    }
    Picture p;
    // A null pointer must be refused even though the size claims 100 bytes.
    EXPECT_FALSE(p.loadFromBytes(nullptr, 100));
    // Not a BMP, whatever else it is.
    const uint8_t png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D, 'I', 'H', 'D', 'R',
                           0, 0, 0, 1, 0, 0, 0, 1, 8, 2, 0, 0, 0, 0x90, 0x77, 0x53, 0xDE};
    EXPECT_FALSE(p.loadFromBytes(png, sizeof png));
}

TEST(BmpLoad, CorruptedHeadersNeverCrash) {
    // Every byte of the headers of a few files set to telling values.
    for (const char* name : {"good/pal8.bmp", "good/pal4rle.bmp", "good/rgb16-565.bmp", "good/pal8os2.bmp", "good/pal8v5.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> whole = readBytes(kSuite + name);
        // 14 bytes of file header, 124 of the longest info header (V5) and 64 more, room for 16
        // palette entries of four bytes. Files with a shorter info header have more of their
        // palette or pixel data altered instead.
        const size_t headerEnd = std::min<size_t>(whole.size(), 14 + 124 + 64);
        for (size_t i = 0; i < headerEnd; ++i)
            for (uint8_t v : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0x80), uint8_t(0xFF)}) {
                // A fresh copy for each value, so that just one byte differs from the good file at
                // a time and a failure points to a single field.
                std::vector<uint8_t> bytes = whole;
                bytes[i] = v;
                Picture p;
                if (p.loadFromBytes(bytes.data(), bytes.size())) {
                    ASSERT_GT(p.width(), 0);
                    ASSERT_GT(p.height(), 0);
                } else {
                    ASSERT_TRUE(p.empty());
                }
            }
    }
}

TEST(BmpLoad, FromStreamAndFromFileAgree) {
    const std::vector<uint8_t> bytes = readBytes(kSuite + "good/pal8.bmp");
    // Four bytes of junk go in front of the picture, so the load succeeds only if it starts at the
    // stream's current position and not at its beginning.
    plat::MemoryStream stream;
    const char junk[] = "junk";
    stream.write(junk, 4);
    stream.write(bytes.data(), bytes.size());
    stream.seek(4);
    Picture fromStream;
    ASSERT_TRUE(fromStream.loadFromStream(stream));
    // The load leaves the stream at its end, which the second load below depends on.
    EXPECT_EQ(stream.position(), stream.size());
    EXPECT_TRUE(samePixels(fromStream, load("good/pal8.bmp")));

    // At the end of the stream there is nothing to load.
    EXPECT_FALSE(fromStream.loadFromStream(stream));
    // The picture loaded a moment ago must be gone: a failed load does not keep the old pixels.
    EXPECT_TRUE(fromStream.empty());

    Picture missing(2, 2);
    EXPECT_FALSE(missing.loadFromFile(kSuite + "no-such-file.bmp"));
    EXPECT_TRUE(missing.empty());
}

TEST(BmpLoad, PiecesGiveWhatTheWholeFileGives) {
    // Every file of the suite, and pictures tall enough to take several
    // pieces, whole and cut: the same result, reason and pixels as from the
    // whole bytes, with every read inside the file.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
    for (const char* folder : {"good", "questionable", "bad"})
        for (const std::string& name : filesIn(folder)) files.emplace_back(std::string(folder) + "/" + name, readBytes(kSuite + folder + "/" + name));
    auto colourAt = [](int x, int y) { return uint32_t(x * 0x010203 + y * 0x030201) & 0xFFFFFF; };
    const std::vector<uint8_t> tall = mt::makeBmp(301, 250, colourAt);
    std::vector<uint8_t> topDown = tall;  // the same rows, stored from the top
    // A negative height in a BMP means rows stored from the top. As 32 bits, -250 is 0xFFFFFF06,
    // written at offset 22 with the low byte first: 06 FF FF FF.
    const uint32_t height = uint32_t(-250);
    for (int i = 0; i < 4; ++i) topDown[22 + i] = uint8_t(height >> (8 * i));
    // A row is 301 * 3 = 903 bytes, padded to 904, so the whole file is 54 + 250 * 904 = 226054
    // bytes. The cut at 54 leaves the headers without a single pixel.
    for (size_t size : {tall.size(), tall.size() - 1, tall.size() / 2, size_t(300), size_t(255), size_t(54)})
        files.emplace_back(size == tall.size() ? "tall" : "tall, cut to " + std::to_string(size) + " bytes",
                           std::vector<uint8_t>(tall.begin(), tall.begin() + long(size)));
    files.emplace_back("tall, top down", topDown);

    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        // The second picture starts with pixels, so when both loads fail, the comparison at the
        // end also shows that loading in pieces cleared it.
        Picture whole, pieces(5, 5);
        std::string wholeWhy, piecesWhy;
        const bool wholeOk = whole.loadFromBytes(bytes.data(), bytes.size(), &wholeWhy);
        size_t largestRead = 0;
        const bool piecesOk = pieces.loadFromPieces(
            bytes.size(),
            [&](uint64_t offset, uint8_t* dst, size_t n) {
                EXPECT_LE(offset + n, bytes.size());
                // The expectation above only records the error; returning here keeps the copy from
                // running past the end of the vector.
                if (offset + n > bytes.size()) return false;
                largestRead = std::max(largestRead, n);
                std::copy_n(bytes.begin() + long(offset), n, dst);
                return true;
            },
            &piecesWhy);
        // Stops the whole test on a mismatch, since reasons and pixels mean nothing to compare
        // once the two loads disagree on success.
        ASSERT_EQ(piecesOk, wholeOk);
        if (!wholeOk) {
            EXPECT_EQ(piecesWhy, wholeWhy);
        }
        EXPECT_TRUE(samePixels(pieces, whole));
        // Never the whole picture at once.
        if (name == "tall" || name == "tall, top down") {
            // At 64 KiB a read, the 226054 bytes of the tall picture need at least four reads.
            EXPECT_LE(largestRead, size_t(64 * 1024));
        }
    }
}

TEST(BmpLoad, PiecesThatCannotBeReadFailTheLoad) {
    const std::vector<uint8_t> bytes = mt::makeBmp(300, 250, [](int x, int y) { return uint32_t(x ^ y); });
    // From 0 no read that asks for bytes succeeds; 54 allows only reads within the headers; 100000
    // lies among the pixels, after 111 full rows of 900 bytes, so some rows may be decoded before
    // the failure and must still be dropped.
    for (uint64_t failFrom : {uint64_t(0), uint64_t(54), uint64_t(100000)}) {
        SCOPED_TRACE(failFrom);
        Picture p(4, 4);
        std::string why;
        EXPECT_FALSE(p.loadFromPieces(
            bytes.size(),
            [&](uint64_t offset, uint8_t* dst, size_t n) {
                // Judged by where a read ends, not where it starts: one that crosses the limit
                // fails whole and copies nothing.
                if (offset + n > failFrom) return false;
                std::copy_n(bytes.begin() + long(offset), n, dst);
                return true;
            },
            &why));
        EXPECT_EQ(why, "cannot read the file");
        EXPECT_TRUE(p.empty());
    }
}

TEST(BmpLoad, OneBitFadePatternImageWithSpareBytes) {
    // A 64 x 8 one-bit picture is 126 bytes; loaded from a 128-byte buffer.
    std::vector<uint8_t> b(128, 0);
    // BMP fields are stored low byte first, whatever the order of the machine running the test.
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i)); };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 126);
    // Pixels start at 14 + 40 + 2 * 4 = 62. Eight rows of 64 bits, 8 bytes each and needing no
    // padding, end at 126, the size written above; the last two bytes of the buffer belong to
    // nothing.
    put32(10, 62);
    put32(14, 40);
    put32(18, 64);
    put32(22, 8);
    b[26] = 1;
    b[28] = 1;
    put32(54, 0x000000);    // palette 0: black
    put32(58, 0xFFFFFF);    // palette 1: white
    // The highest bit of a byte is its leftmost pixel, so 0x80 picks palette entry 1 for x = 0 and
    // entry 0 for the seven pixels after it.
    for (int row = 0; row < 8; ++row) b[62 + row * 8] = 0x80;  // first pixel of each row white
    Picture p;
    ASSERT_TRUE(p.loadFromBytes(b.data(), b.size()));
    EXPECT_EQ(p.width(), 64);
    EXPECT_EQ(p.height(), 8);
    EXPECT_EQ(p.pixel(0, 0), plat::clWhite);
    EXPECT_EQ(p.pixel(1, 0), plat::clBlack);
    EXPECT_EQ(p.pixel(0, 7), plat::clWhite);
}

TEST(BmpLoad, DirectDecodingGivesQtReadersPixels) {
    // The plain layouts are decoded without Qt; every file either way must
    // come out as Qt's BMP reader reads it.
    std::vector<std::string> files;
    for (const char* folder : {"good", "questionable", "x"})
        for (const std::string& n : filesIn(folder)) files.push_back(std::string(folder) + "/" + n);
    int compared = 0;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = readBytes(kSuite + name);
        Picture p;
        // Refused files are skipped, not failed; the count at the end makes sure that enough were
        // really compared.
        if (!p.loadFromBytes(bytes.data(), bytes.size())) continue;
        QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        // The buffer works on the byte array itself, so the array must live as long as the reader
        // uses it.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "bmp");
        QImage image;
        // Works in one direction: whatever Picture loads, Qt must load too. Files that only Qt
        // accepts were skipped above.
        ASSERT_TRUE(reader.read(&image)) << "loaded, but Qt's reader refuses it";
        image = image.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(p.width(), image.width());
        ASSERT_EQ(p.height(), image.height());
        for (int y = 0; y < p.height(); ++y) {
            const uint32_t* q = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            // Qt may keep an alpha value from the file, while Picture's pixels are opaque, so the
            // top byte is set on Qt's side before comparing.
            for (int x = 0; x < p.width(); ++x) ASSERT_EQ(p.scanLine(y)[x], q[x] | 0xFF000000u) << x << "," << y;
        }
        ++compared;
    }
    EXPECT_GE(compared, 40);
}

TEST(BmpLoad, TwentyFourBitRowsOfEveryWidthDecodeExactly) {
    // Rows are read several pixels at a time: every remainder of the width,
    // rows with and without padding, and a file that ends with the last
    // pixel's bytes (a read past them is a fault under the sanitizers).
    for (int w = 1; w <= 13; ++w) {
        SCOPED_TRACE(w);
        // The three channels change by different steps along x and y, so a swapped channel or a
        // pixel taken from its neighbour shows up. Within 13 by 3 pixels the subtraction never
        // goes below zero.
        auto colourAt = [](int x, int y) { return uint32_t(0xFEDCBA - x * 0x030507 - y * 0x110F0D) & 0xFFFFFF; };
        const std::vector<uint8_t> bytes = mt::makeBmp(w, 3, colourAt);
        // Rounds a row up to a multiple of four: width 1 gives 3, stored as 4, while width 4 gives
        // 12 and needs no padding. It also checks the helper, since the test depends on where the
        // file ends.
        ASSERT_EQ(bytes.size(), 54 + size_t((w * 3 + 3) & ~3) * 3);
        // A block of exactly the file's size: a vector may hold more.
        const std::unique_ptr<uint8_t[]> file(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), file.get());
        Picture p;
        ASSERT_TRUE(p.loadFromBytes(file.get(), bytes.size()));
        ASSERT_EQ(p.width(), w);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(p.scanLine(y)[x], 0xFF000000u | colourAt(x, y)) << x << "," << y;
    }
}

TEST(BmpLoad, RefusalsSayWhy) {
    const std::vector<uint8_t> rgb24 = readBytes(kSuite + "good/rgb24.bmp");
    const std::vector<uint8_t> pal8 = readBytes(kSuite + "good/pal8.bmp");
    // Takes the bytes by value, so the good file stays intact for the other cases and calls can be
    // nested to change two bytes.
    auto with = [](std::vector<uint8_t> b, size_t at, uint8_t v) {
        b[at] = v;
        return b;
    };
    struct Case {
        std::vector<uint8_t> bytes;
        const char* why;
    };
    // The offsets are header fields: 18 the width, 28 the bits per pixel, 30 the compression, 46
    // the number of palette colours. The width of 127 fits in its low byte, so clearing bytes 18
    // and 19 makes it zero.
    const std::vector<Case> cases = {
        {{}, "empty file"},
        {{'G', 'I', 'F', '8', '9', 'a'}, "not a BMP file"},
        {std::vector<uint8_t>(rgb24.begin(), rgb24.begin() + 20), "truncated file"},
        {std::vector<uint8_t>(rgb24.begin(), rgb24.end() - 1), "truncated file"},
        {with(rgb24, 30, 4), "unsupported compression"},  // JPEG
        {with(rgb24, 28, 7), "unsupported colour depth"},
        {with(with(rgb24, 18, 0), 19, 0), "bad picture size"},
        {with(pal8, 46, 16), "palette index out of range"},  // 16 colours, indices up to 255
        {readBytes(kSuite + "bad/badrle.bmp"), "broken RLE data"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        Picture p(4, 4);
        std::string why;
        EXPECT_FALSE(p.loadFromBytes(cases[i].bytes.data(), cases[i].bytes.size(), &why));
        EXPECT_EQ(why, cases[i].why);
        EXPECT_TRUE(p.empty());
    }
    std::string why;
    Picture p;
    EXPECT_FALSE(p.loadFromFile(kSuite + "no-such-file.bmp", &why));
    EXPECT_EQ(why, "cannot open the file");
    // A stream nothing was written to is already at its end, and gives the same reason as an empty
    // block of bytes.
    plat::MemoryStream atEnd;
    EXPECT_FALSE(p.loadFromStream(atEnd, &why));
    EXPECT_EQ(why, "empty file");
}

TEST(BmpLoad, LoadingAgainReusesStorageButNeverACopysPixels) {
    const std::vector<uint8_t> red = mt::makeSolidBmp(33, 7, 0xFF0000);
    const std::vector<uint8_t> blue = mt::makeSolidBmp(33, 7, 0x0000FF);
    Picture p;
    ASSERT_TRUE(p.loadFromBytes(red.data(), red.size()));
    // Only the raw address is kept, so that the test itself holds no share in the pixels; a
    // lasting share would force the next load to take new storage.
    const void* storage = p.pixelData()->data();
    ASSERT_TRUE(p.loadFromBytes(blue.data(), blue.size()));
    EXPECT_EQ(p.pixelData()->data(), storage) << "same size, not shared: the pixels are decoded in place";
    EXPECT_EQ(p.pixel(32, 6), plat::rgb(0, 0, 255));

    // A copy shares the pixels until one side changes: loading into the
    // original must leave the copy as it was.
    const Picture copy = p;
    // Same size as before, but now shared with the copy, so decoding in place would turn the copy
    // red as well.
    ASSERT_TRUE(p.loadFromBytes(red.data(), red.size()));
    EXPECT_EQ(p.pixel(0, 0), plat::rgb(255, 0, 0));
    EXPECT_EQ(copy.pixel(0, 0), plat::rgb(0, 0, 255));
    EXPECT_EQ(copy.pixel(32, 6), plat::rgb(0, 0, 255));

    // Another size: new storage of the new size, every pixel decoded.
    const std::vector<uint8_t> wide = mt::makeBmp(50, 3, [](int x, int y) { return uint32_t(x * 5) << 8 | uint32_t(y); });
    // Moves from 33 x 7 to 50 x 3. Green is x * 5, at most 245 and so within its byte, and blue is
    // y, which gives each pixel a colour of its own and exposes leftovers or shifted rows.
    ASSERT_TRUE(p.loadFromBytes(wide.data(), wide.size()));
    ASSERT_EQ(p.width(), 50);
    ASSERT_EQ(p.height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 50; ++x) ASSERT_EQ(p.pixel(x, y), plat::rgb(0, x * 5, y)) << x << "," << y;
}

TEST(PicturePng, SavedScreenshotLoadsBack) {
    Picture p(3, 2);
    p.setPixel(2, 1, plat::rgb(10, 200, 30));
    const std::string path = mt::testFile("shot.png");
    ASSERT_TRUE(p.savePng(path));
    const std::vector<uint8_t> png = readBytes(path);
    // Removed before the checks, so a failing assertion leaves no file behind.
    std::filesystem::remove(path);
    // A PNG file opens with an eight-byte signature, 0x89 and then the letters "PNG", which is why
    // the letter is looked for at index 1.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    // A picture without pixels has nothing to write, and saving it must report failure.
    EXPECT_FALSE(Picture().savePng(path));
}
