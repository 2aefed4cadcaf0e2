// What the window paints again after a drawing: the areas of the canvas each
// drawing wrote since they were last taken.
#include "platform/ChangedAreas.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace plat {
// For the comparisons of the expectations below.
bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}"; }
}  // namespace plat

using plat::Picture;
using plat::Rect;
using plat::rgb;

namespace {

// A screen whose first showing (everything) is already taken.
Picture shownScreen() {
    Picture p(800, 600);
    p.takeChangedAreas();
    return p;
}

void fill(Picture& p, const Rect& r) {
    p.brushColour = rgb(200, 10, 10);
    p.fillRect(r);
}

}  // namespace

TEST(ChangedAreas, EachDrawingCountsWhatItWroteClippedToThePicture) {
    Picture source(300, 200), big(1000, 700);
    struct Case {
        const char* what;
        void (*draw)(Picture& screen, const Picture& source, const Picture& big);
        std::vector<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"nothing", [](Picture&, const Picture&, const Picture&) {}, {}},
        {"a fill", [](Picture& s, const Picture&, const Picture&) { fill(s, {10, 20, 30, 40}); }, {{10, 20, 30, 40}}},
        {"a fill over the edge", [](Picture& s, const Picture&, const Picture&) { fill(s, {-5, 590, 20, 700}); },
         {{0, 590, 20, 600}}},
        {"a fill outside", [](Picture& s, const Picture&, const Picture&) { fill(s, {900, 0, 950, 10}); }, {}},
        {"a picture drawn", [](Picture& s, const Picture& src, const Picture&) { s.draw(700, -50, src); },
         {{700, 0, 800, 150}}},
        {"a transparent picture drawn",
         [](Picture& s, const Picture& src, const Picture&) {
             Picture t = src;
             t.transparent = true;
             s.draw(10, 10, t);
         },
         {{10, 10, 310, 210}}},
        {"a part copied", [](Picture& s, const Picture& src, const Picture&) { s.copyRect({5, 6, 25, 16}, src, {0, 0, 20, 10}); },
         {{5, 6, 25, 16}}},
        {"a part stretched",
         [](Picture& s, const Picture& src, const Picture&) { s.copyRect({100, 100, 140, 120}, src, {0, 0, 20, 10}); },
         {{100, 100, 140, 120}}},
        {"a part mirrored",
         [](Picture& s, const Picture& src, const Picture&) { s.copyRect({140, 100, 100, 120}, src, {0, 0, 40, 20}); },
         {{100, 100, 140, 120}}},
        {"a pixel", [](Picture& s, const Picture&, const Picture&) { s.setPixel(799, 0, rgb(1, 2, 3)); }, {{799, 0, 800, 1}}},
        {"a row written", [](Picture& s, const Picture&, const Picture&) { s.scanLine(300)[5] = 0xFF123456u; },
         {{0, 300, 800, 301}}},
        {"a larger picture over the whole", [](Picture& s, const Picture&, const Picture& b) { s.draw(-100, -50, b); },
         {{0, 0, 800, 600}}},
        {"a new size", [](Picture& s, const Picture&, const Picture&) { s.setSize(640, 480); }, {{0, 0, 640, 480}}},
        {"another picture's pixels", [](Picture& s, const Picture&, const Picture& b) { s = b; }, {{0, 0, 1000, 700}}},
        {"assigned", [](Picture& s, const Picture&, const Picture&) { s.assign(Picture(800, 600)); }, {{0, 0, 800, 600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture screen = shownScreen();
        c.draw(screen, source, big);
        EXPECT_EQ(screen.takeChangedAreas(), c.expected);
        EXPECT_TRUE(screen.takeChangedAreas().empty()) << "taken twice";
    }
}

TEST(ChangedAreas, StripsFarApartStaySeparateAndTouchingOnesGrowOneRectangle) {
    Picture screen = shownScreen();
    fill(screen, {10, 0, 12, 600});
    fill(screen, {788, 0, 790, 600});
    EXPECT_EQ(screen.takeChangedAreas(), (std::vector<Rect>{{10, 0, 12, 600}, {788, 0, 790, 600}}));

    // A wipe: one row after the other, one rectangle.
    for (int y = 100; y < 200; ++y) fill(screen, {0, y, 800, y + 1});
    EXPECT_EQ(screen.takeChangedAreas(), (std::vector<Rect>{{0, 100, 800, 200}}));

    // Text covers the rows of its cell at least, across the picture.
    screen.font = plat::Font{"Arial", -16, plat::clBlack};
    screen.brushClear = true;
    screen.textOut(50, 300, "A");
    const std::vector<Rect> text = screen.takeChangedAreas();
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].left, 0);
    EXPECT_EQ(text[0].right, 800);
    EXPECT_LE(text[0].top, 300);
    EXPECT_GE(text[0].bottom, 316);
}

TEST(ChangedAreas, ManyScatteredPiecesAreMergedIntoAFewRectanglesCoveringAllOfThem) {
    Picture screen = shownScreen();
    std::vector<Rect> drawn;
    // Tiles of a checkerboard, none touching another.
    for (int y = 0; y < 600; y += 100)
        for (int x = (y / 100 % 2) * 50; x < 800; x += 100) drawn.push_back({x + 5, y + 5, x + 40, y + 40});
    for (const Rect& r : drawn) fill(screen, r);
    const std::vector<Rect> areas = screen.takeChangedAreas();
    EXPECT_LE(areas.size(), size_t(plat::ChangedAreas::kMaxAreas));
    EXPECT_GE(areas.size(), 2u);
    for (const Rect& r : drawn) {
        bool inside = false;
        for (const Rect& a : areas)
            inside = inside || (a.left <= r.left && a.top <= r.top && r.right <= a.right && r.bottom <= a.bottom);
        EXPECT_TRUE(inside) << r.left << "," << r.top;
    }
}

TEST(ChangedAreas, AWholeScreenDrawnAgainCountsAndWritesOnlyWhatDiffers) {
    // The engine shows its back buffer by drawing all of it on the canvas.
    Picture back(800, 600);
    back.brushColour = rgb(20, 40, 60);
    back.fillRect({0, 0, 800, 600});
    Picture screen = shownScreen();
    screen.draw(0, 0, back);
    EXPECT_EQ(screen.takeChangedAreas(), (std::vector<Rect>{{0, 0, 800, 600}}));

    screen.draw(0, 0, back);
    EXPECT_TRUE(screen.takeChangedAreas().empty()) << "the same pixels again";

    // A text window's area and one pixel far from it: two rectangles, the
    // rows between them not painted.
    back.brushColour = rgb(200, 200, 200);
    back.fillRect({30, 440, 770, 590});
    back.setPixel(5, 7, rgb(1, 2, 3));
    back.setPixel(790, 7, rgb(1, 2, 3));
    screen.draw(0, 0, back);
    EXPECT_EQ(screen.takeChangedAreas(), (std::vector<Rect>{{5, 7, 791, 8}, {30, 440, 770, 590}}));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {5, 7}, {6, 7}, {790, 7}, {30, 440}, {769, 589}, {770, 589}})
        EXPECT_EQ(screen.pixel(x, y), back.pixel(x, y)) << x << "," << y;

    // Source pixels whose unused byte is not set are still copied whole.
    back.scanLine(0)[0] = 0x00123456u;
    screen.draw(0, 0, back);
    EXPECT_EQ(screen.takeChangedAreas(), (std::vector<Rect>{{0, 0, 1, 1}}));
    EXPECT_EQ(screen.scanLine(0)[0], 0xFF123456u);
}

TEST(ChangedAreas, ANewOrCopiedPictureIsAllChanged) {
    Picture fresh(40, 30);
    EXPECT_EQ(fresh.takeChangedAreas(), (std::vector<Rect>{{0, 0, 40, 30}}));
    const Picture copy = fresh;
    Picture copied = copy;
    EXPECT_EQ(copied.takeChangedAreas(), (std::vector<Rect>{{0, 0, 40, 30}}));
    Picture empty;
    EXPECT_TRUE(empty.takeChangedAreas().empty());
}
