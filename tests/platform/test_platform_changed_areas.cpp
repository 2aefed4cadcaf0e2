// What the window paints again after a drawing: the areas of the canvas each
// drawing wrote since they were last taken.
#include "platform/pixels/ChangedAreas.h"
#include "platform/pixels/Picture.h"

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

namespace {

// A screen-sized picture with a different colour in every pixel, some rows
// with the unused byte clear, as a caller of scanLine may leave it.
Picture varied() {
    Picture p(800, 600);
    for (int y = 0; y < 600; ++y) {
        uint32_t* row = p.scanLine(y);
        const uint32_t unused = y % 7 == 3 ? 0 : 0xFF000000u;
        for (int x = 0; x < 800; ++x) row[x] = unused | uint32_t(x * 0x3F1 + y * 0x10101);
    }
    return p;
}

// What comparing two whole screens records: for each row, the span from its
// first to its last pixel that the copy changes.
std::vector<Rect> spansThatDiffer(const Picture& screen, const Picture& back) {
    plat::ChangedAreas spans;
    spans.clear();
    for (int y = 0; y < 600; ++y) {
        const uint32_t* d = screen.scanLine(y);
        const uint32_t* s = back.scanLine(y);
        int first = -1, last = -1;
        for (int x = 0; x < 800; ++x) {
            if (d[x] == (s[x] | 0xFF000000u)) continue;
            if (first < 0) first = x;
            last = x;
        }
        if (first >= 0) spans.add(first, y, last + 1, y + 1);
    }
    return spans.take(800, 600);
}

}  // namespace

// The screen is drawn whole from the back buffer after every change, and
// only the areas written since the last such copy are compared: whatever
// was written in between, and on which of the two, the copy must leave the
// screen exactly as the back buffer and count what it changed as a
// comparison of the whole screens would.
TEST(ChangedAreas, AWholeCopyAfterAnyWritingCopiesAndCountsAllThatDiffers) {
    struct Case {
        const char* what;
        void (*between)(Picture& back, Picture& screen);
    };
    const std::vector<Case> cases = {
        {"nothing", [](Picture&, Picture&) {}},
        {"fills far apart on the back buffer",
         [](Picture& b, Picture&) {
             fill(b, {10, 20, 30, 40});
             fill(b, {700, 500, 800, 600});
         }},
        {"pixels and rows of the back buffer",
         [](Picture& b, Picture&) {
             b.setPixel(799, 0, rgb(1, 2, 3));
             b.scanLine(300)[5] = 0x00123456u;
         }},
        {"pictures drawn and copied on the back buffer",
         [](Picture& b, Picture&) {
             Picture part(120, 80);
             fill(part, {0, 0, 120, 80});
             b.draw(-20, 550, part);
             part.transparent = true;
             b.draw(400, 100, part);
             b.copyRect({600, 10, 700, 20}, part, {0, 0, 50, 40});
             b.copyMode = plat::CopyMode::SrcAnd;
             b.copyRect({50, 300, 90, 320}, part, {0, 0, 40, 20});
             b.copyMode = plat::CopyMode::SrcCopy;
         }},
        {"text on the back buffer",
         [](Picture& b, Picture&) {
             b.font = plat::Font{"Arial", -16, plat::clBlack};
             b.textOut(50, 450, "Abc");
         }},
        {"the screen written directly, as by a transition",
         [](Picture&, Picture& s) {
             fill(s, {0, 299, 800, 301});
             s.setPixel(5, 590, rgb(1, 2, 3));
         }},
        {"both written",
         [](Picture& b, Picture& s) {
             fill(b, {100, 100, 110, 110});
             fill(s, {300, 100, 310, 110});
         }},
        {"a larger picture drawn over the screen",
         [](Picture&, Picture& s) {
             Picture big(900, 700);
             fill(big, {0, 0, 900, 700});
             s.draw(-50, -50, big);
         }},
        {"the back buffer written, copied whole onto another picture, written again",
         [](Picture& b, Picture&) {
             fill(b, {600, 0, 610, 5});
             Picture other(800, 600);
             other.draw(0, 0, b);
             fill(b, {0, 0, 5, 5});
         }},
        {"a copy of the back buffer shown, then the back buffer written",
         [](Picture& b, Picture& s) {
             const Picture copy = b;
             s.draw(0, 0, copy);
             fill(b, {200, 200, 400, 250});
         }},
        {"a written copy of the back buffer shown",
         [](Picture& b, Picture& s) {
             Picture copy = b;
             fill(copy, {200, 200, 400, 250});
             s.draw(0, 0, copy);
         }},
        {"the back buffer given other pixels", [](Picture& b, Picture&) { b = Picture(800, 600); }},
        {"the back buffer given the screen's pixels, then written",
         [](Picture& b, Picture& s) {
             fill(s, {0, 0, 800, 10});
             b = s;
             fill(b, {0, 590, 800, 600});
         }},
        {"the back buffer resized and back",
         [](Picture& b, Picture&) {
             b.setSize(400, 300);
             b.setSize(800, 600);
         }},
        {"the screen drawn whole onto the back buffer, then the back buffer written",
         [](Picture& b, Picture& s) {
             fill(s, {0, 0, 10, 600});
             s.scanLine(10)[20] = 0x00ABCDEFu;  // opaque on the back buffer only
             b.draw(0, 0, s);
             fill(b, {790, 0, 800, 600});
         }},
        {"the screen drawn onto itself", [](Picture&, Picture& s) { s.draw(0, 0, s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture back = varied();
        Picture screen = shownScreen();
        screen.draw(0, 0, back);
        fill(back, {380, 280, 420, 320});
        screen.draw(0, 0, back);  // shown twice: the second copy compares only what was written
        c.between(back, screen);
        const Picture before = screen;
        const std::vector<Rect> expected = spansThatDiffer(before, back);
        screen.takeChangedAreas();
        screen.draw(0, 0, back);
        EXPECT_EQ(screen.takeChangedAreas(), expected);
        const Picture& shown = screen;
        const Picture& drawn = back;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                ASSERT_EQ(shown.scanLine(y)[x], drawn.scanLine(y)[x] | 0xFF000000u) << x << "," << y;
    }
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
