// The picture memory budget: what it counts, what it refuses, and what a
// failed load tells of the picture it could not make.
#include "platform/pixels/Picture.h"
#include "platform/pixels/PictureBudget.h"
#include "tests/support/Bmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PictureBudget, CountsThePixelsOfPicturesInUseOnce) {
    const uint64_t before = plat::pictureBytesInUse();
    {
        plat::Picture a(100, 50);
        EXPECT_EQ(plat::pictureBytesInUse(), before + 100 * 50 * 4);
        plat::Picture b = a;  // shares the pixels until one side is drawn on
        EXPECT_EQ(plat::pictureBytesInUse(), before + 100 * 50 * 4);
        b.setPixel(0, 0, plat::clWhite);
        EXPECT_EQ(plat::pictureBytesInUse(), before + 2 * 100 * 50 * 4);
        ASSERT_TRUE(a.setSize(10, 10));
        EXPECT_EQ(plat::pictureBytesInUse(), before + 100 * 50 * 4 + 10 * 10 * 4);
    }
    EXPECT_EQ(plat::pictureBytesInUse(), before);
}

TEST(PictureBudget, ASizeThatWouldPassItIsRefusedAndTold) {
    // Three pictures of 64 MiB fit; a fourth of a little more would pass
    // 256 MiB with what the three hold. One of exactly 64 MiB still fits.
    std::vector<plat::Picture> held(3);
    for (plat::Picture& p : held) ASSERT_TRUE(p.setSize(4096, 4096));
    plat::Picture refused(20, 20);
    EXPECT_FALSE(refused.setSize(4096, 4097));
    EXPECT_TRUE(refused.empty());
    const plat::PictureFailure failure = plat::lastPictureFailure();
    EXPECT_TRUE(failure.overBudget);
    EXPECT_EQ(failure.width, 4096);
    EXPECT_EQ(failure.height, 4097);

    // A load of that size is refused before it is decoded, and says why.
    const std::vector<uint8_t> big = mt::makeRle8Bmp(4096, 4097, true);
    std::string why;
    EXPECT_FALSE(refused.loadFromBytes(big.data(), big.size(), &why));
    EXPECT_EQ(why, plat::overBudgetReason());
    EXPECT_TRUE(plat::lastPictureFailure().overBudget);

    // One picture given back makes room again.
    held.pop_back();
    EXPECT_TRUE(refused.setSize(4096, 4097));
    EXPECT_EQ(refused.height(), 4097);
}

TEST(PictureBudget, APictureMayReplaceItsOwnStorageWhenTheBudgetIsFull) {
    // Four pictures of 64 MiB fill it to the byte: nothing more fits.
    std::vector<plat::Picture> held(4);
    for (plat::Picture& p : held) ASSERT_TRUE(p.setSize(4096, 4096));
    plat::Picture other;
    EXPECT_FALSE(other.setSize(16, 16));
    // A picture's own 64 MiB are given back for what replaces them.
    const std::vector<uint8_t> next = mt::makeRle8Bmp(4000, 4096, true);
    std::string why;
    EXPECT_TRUE(held[0].loadFromBytes(next.data(), next.size(), &why)) << why;
    EXPECT_EQ(held[0].width(), 4000);
}

struct FailureCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
    int64_t width, height;
};

TEST(PictureBudget, AFailedLoadTellsTheSizeItsHeaderGave) {
    std::vector<uint8_t> cut = mt::makeSolidBmp(800, 1200, 0x00FF00);
    cut.resize(cut.size() / 2);
    const FailureCase cases[] = {
        {"rows cut short", cut, "truncated file", 800, 1200},
        {"an RLE kilobyte promising 5600 x 5600", mt::makeRle8Bmp(5600, 5600, false),
         "picture far larger than its file could fill", 5600, 5600},
        {"no BMP at all", std::vector<uint8_t>(100, 'x'), "not a BMP file", 0, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = plat::pictureBytesInUse();
        plat::Picture p;
        std::string why;
        EXPECT_FALSE(p.loadFromBytes(c.bytes.data(), c.bytes.size(), &why));
        EXPECT_EQ(why, c.why);
        const plat::PictureFailure failure = plat::lastPictureFailure();
        EXPECT_FALSE(failure.overBudget);
        EXPECT_EQ(failure.width, c.width);
        EXPECT_EQ(failure.height, c.height);
        EXPECT_EQ(plat::pictureBytesInUse(), before);
    }
}

TEST(PictureBudget, SmallRlePicturesThatPaintLittleStillLoad) {
    // A full screen of one colour ends at once: far fewer bytes than pixels,
    // but a screen is no threat.
    plat::Picture p;
    const std::vector<uint8_t> blank = mt::makeRle8Bmp(800, 600, false);
    std::string why;
    EXPECT_TRUE(p.loadFromBytes(blank.data(), blank.size(), &why)) << why;
    EXPECT_EQ(p.width(), 800);
}

}  // namespace
