// What the window paints again after a drawing: the changed areas of the
// canvas against the window's copy, and the copy brought up to date.
#include "platform/ChangedAreas.h"

#include "tests/support/Pixels.h"

#include <gtest/gtest.h>

namespace plat {
// For the comparisons of the expectations below.
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace plat

using mt::samePixels;
using plat::Picture;
using plat::Rect;
using plat::rgb;

namespace {

void fill(Picture& p, const Rect& r, plat::Colour c) {
    p.brushColour = c;
    p.fillRect(r);
}

}  // namespace

TEST(ChangedAreas, StripsFarApartAreSeparateRectanglesAndTheCopyIsBroughtUpToDate) {
    struct Case {
        const char* what;
        std::vector<Rect> drawn;
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"nothing drawn", {}, {}},
        {"two columns at both ends", {{10, 0, 12, 600}, {788, 0, 790, 600}}, {{10, 0, 12, 600}, {788, 0, 790, 600}}},
        {"two rows at both ends", {{0, 3, 800, 5}, {0, 595, 800, 597}}, {{0, 3, 800, 5}, {0, 595, 800, 597}}},
        // Less than the gap apart: one span, the pixels between painted too.
        {"two columns close together", {{100, 0, 101, 50}, {140, 0, 141, 50}}, {{100, 0, 141, 50}}},
        {"one block in the middle", {{200, 100, 300, 180}}, {{200, 100, 300, 180}}},
    };
    for (const Case& c : cases) {
        Picture canvas(800, 600), shown(800, 600);
        fill(canvas, {0, 0, 800, 600}, rgb(20, 40, 60));
        fill(shown, {0, 0, 800, 600}, rgb(20, 40, 60));
        for (const Rect& r : c.drawn) fill(canvas, r, rgb(250, 10, 10));
        const std::vector<Rect> areas = plat::copyChangedAreas(canvas, shown);
        EXPECT_EQ(areas, c.expected) << c.what;
        EXPECT_TRUE(samePixels(canvas, shown)) << c.what;
    }
}

TEST(ChangedAreas, TooManyRectanglesBecomeTheOneAroundThem) {
    Picture canvas(800, 600), shown(800, 600);
    // A diagonal: each row changes at another column.
    for (int y = 50; y < 150; ++y) canvas.setPixel(y * 3, y, rgb(255, 255, 255));
    const std::vector<Rect> areas = plat::copyChangedAreas(canvas, shown, 8);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], (Rect{150, 50, 448, 150}));
    EXPECT_TRUE(samePixels(canvas, shown));
}

TEST(ChangedAreas, PicturesOfDifferentSizesOrEmptyOnesGiveNothing) {
    Picture canvas(800, 600), smaller(400, 300), empty;
    EXPECT_TRUE(plat::copyChangedAreas(canvas, smaller).empty());
    EXPECT_TRUE(plat::copyChangedAreas(empty, smaller).empty());
    EXPECT_EQ(smaller.width(), 400);
}

TEST(ChangedAreas, ACopySharingThePixelsGetsItsOwnBeforeBeingWritten) {
    Picture canvas(64, 64);
    Picture shown = canvas;  // shares the pixels
    const Picture before = shown;
    fill(canvas, {5, 5, 9, 9}, rgb(1, 2, 3));
    const std::vector<Rect> areas = plat::copyChangedAreas(canvas, shown);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_TRUE(samePixels(canvas, shown));
    EXPECT_EQ(before.pixel(6, 6), rgb(0, 0, 0));
}
