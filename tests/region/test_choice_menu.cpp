// The choice menu's own pieces on an engine without a game folder: the
// option already under the pointer lights up at once, the tint arithmetic,
// and the shuffled order.
#include "tests/text/TextFixture.h"
#include "text/Choices.h"

#include <algorithm>
#include <set>

namespace texttest {
namespace {

class ChoiceMenu : public TextTest {
protected:
    ChoiceMenu() {
        // A 500 x 60 frame: a one-pixel border, lime inside.
        Picture frame = solid(500, 60, rgb(0x20, 0x60, 0x80));
        frame.brushColour = plat::clLime;
        frame.fillRect({1, 1, 499, 59});
        e->choicePicture = frame;
        e->choicePicture.setTransparentColour(plat::clLime);
        e->pointerTimer->setEnabled(false);
    }
};

TEST_F(ChoiceMenu, AnOptionAlreadyUnderThePointerLightsUpAtOnce) {
    fillBackground(plat::clWhite);
    load("8001;sel1;一\n411\n[8003]\n8001;sel1;二\n411\n[8003]\n2842;sel1;1\n");
    pointAt(300, 190);
    runScript(*e);
    EXPECT_EQ(e->inputMode, 2);
    EXPECT_TRUE(e->hoverRegion.hoverValid);
    EXPECT_EQ(e->hoverRegion.hoverIndex, 1);
    EXPECT_TRUE(e->rgnTable[1].hovered);
    EXPECT_EQ(e->pointerX, 300);
    EXPECT_EQ(e->pointerY, 190);
    EXPECT_EQ(screen().pixel(272, 190), rgb(127, 255, 255));
    EXPECT_EQ(screen().pixel(272, 110), rgb(152, 152, 127));
    // The looks stay opaque pictures; the plain background is kept apart.
    EXPECT_FALSE(e->rgnTable[0].onPicture.transparent);
    EXPECT_FALSE(e->rgnTable[0].offPicture.transparent);
    EXPECT_EQ(e->rgnTable[0].underPicture.pixel(200, 30), plat::clWhite);
    const plat::Rect& hit = e->rgnTable[0].hitRect;
    EXPECT_EQ(std::vector<int>({hit.left, hit.top, hit.right, hit.bottom}), std::vector<int>({72, 80, 572, 140}));
}

TEST_F(ChoiceMenu, TheNormalLookMultipliesByTheDoubleNearestToPointSix) {
    // v x 0.6 is the largest integer strictly below 3v / 5: exact multiples
    // of five lose one.
    struct Case {
        uint32_t v, timesSix, half;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {5, 2, 2}, {10, 5, 5}, {11, 6, 5}, {100, 59, 50}, {255, 152, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(timesPointSix(c.v), c.timesSix);
        EXPECT_EQ(timesHalf(c.v), c.half);
        Picture normal = solid(10, 12, rgb(c.v, c.v, c.v)), lit = normal;
        tintChoiceLooks(normal, lit);
        EXPECT_EQ(normal.pixel(3, 5), rgb(c.timesSix, c.timesSix, c.half));
        EXPECT_EQ(lit.pixel(9, 6), rgb(c.half, c.v, c.v));
        // Rows 0 to 4 and from H - 5 on, and columns 0 to 2, stay as they were.
        for (auto [x, y] : {std::pair{2, 5}, std::pair{5, 4}, std::pair{5, 7}}) {
            EXPECT_EQ(normal.pixel(x, y), rgb(c.v, c.v, c.v)) << x << "," << y;
            EXPECT_EQ(lit.pixel(x, y), rgb(c.v, c.v, c.v)) << x << "," << y;
        }
    }
}

TEST_F(ChoiceMenu, TheShuffledOrderIsAPermutationFixedWithinOneSecond) {
    std::set<std::vector<int32_t>> seen;
    for (int32_t n = 1; n <= 5; ++n) {
        int32_t first[5] = {}, second[5] = {};
        shuffleOrder(*e, first, 0, n - 1, n);
        shuffleOrder(*e, second, 0, n - 1, n);
        std::vector<int32_t> a(first, first + n), b(second, second + n);
        EXPECT_EQ(a, b) << n;
        std::vector<int32_t> sorted = a;
        std::sort(sorted.begin(), sorted.end());
        for (int32_t i = 0; i < n; ++i) EXPECT_EQ(sorted[i], i) << n;
    }
    // Asking for more entries than there are numbers fills only as many as
    // there are, and returns.
    int32_t order[5] = {9, 9, 9, 9, 9};
    shuffleOrder(*e, order, 0, 1, 5);
    EXPECT_EQ(std::set<int32_t>(order, order + 2), (std::set<int32_t>{0, 1}));
    EXPECT_EQ(order[2], 9);
}

}  // namespace
}  // namespace texttest
