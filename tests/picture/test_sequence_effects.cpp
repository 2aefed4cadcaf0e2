// The effects of command 6542, pass by pass: the host keeps a copy of the
// screen at every busy wait, so each test sees what every pass or step has
// drawn, and the waits between them.
#include "tests/picture/SequenceFixture.h"

#include <set>

namespace seqtest {
namespace {

// What a pixel of a sprite's rectangle shows once the sequence is complete
// (no other sprite overlaps it): the sprite, or the background where the
// sprite is lime.
uint32_t finalAt(int sx, int sy, int h, int x, int y) {
    const uint32_t s = sprite(x - sx, y - sy, h);
    return s == mt::kLime ? background(x, y) : s;
}

struct Place {
    int x, y, w, h;
};

// Whether line i (a row or a column) of the sprite at p shows the sprite
// everywhere, the background everywhere, or a mixture (-1).
int lineState(const Picture& screen, const Place& p, bool rows, int i) {
    bool allSprite = true, allBack = true;
    const int n = rows ? p.w : p.h;
    for (int j = 0; j < n; ++j) {
        const int x = p.x + (rows ? j : i), y = p.y + (rows ? i : j);
        const uint32_t v = at(screen, x, y);
        const uint32_t s = finalAt(p.x, p.y, p.h, x, y);
        if (s == background(x, y)) continue;  // the lime corner shows the background either way
        allSprite = allSprite && v == s;
        allBack = allBack && v == background(x, y);
    }
    return allSprite ? 1 : allBack ? 0 : -1;
}

std::set<int> shownLines(const Picture& screen, const Place& p, bool rows) {
    std::set<int> out;
    for (int i = 0; i < (rows ? p.h : p.w); ++i) {
        const int s = lineState(screen, p, rows, i);
        EXPECT_NE(s, -1) << (rows ? "row " : "column ") << i << " is half drawn";
        if (s == 1) out.insert(i);
    }
    return out;
}

std::set<int> allLines(int n) {
    std::set<int> out;
    for (int i = 0; i < n; ++i) out.insert(i);
    return out;
}

void expectComplete(const Picture& p, const std::vector<Place>& places) {
    for (const Place& s : places)
        for (int y = s.y; y < s.y + s.h; ++y)
            for (int x = s.x; x < s.x + s.w; ++x)
                ASSERT_EQ(at(p, x, y), finalAt(s.x, s.y, s.h, x, y)) << x << "," << y;
}

struct CurtainCase {
    const char* name;
    int type;
    bool rows;
};

class Curtains : public SequenceTest, public ::testing::WithParamInterface<CurtainCase> {};

// Pictures 10 and 100 lines long: the short one is complete after the pass
// k = 8, the effect ends with the pass k = 100, and it waits after the
// passes that bring k to 16, 32, ..., 96: six waits of the delay, which
// timeScale does not lengthen.
TEST_P(Curtains, TwoSidedPassesAndSixWaits) {
    const CurtainCase c = GetParam();
    const bool rows = c.rows;
    const Place a = rows ? Place{100, 40, 20, 10} : Place{100, 40, 10, 20};
    const Place b = rows ? Place{300, 40, 20, 100} : Place{300, 40, 100, 20};
    start({{"a.bmp", spriteBmp(a.w, a.h)}, {"b.bmp", spriteBmp(b.w, b.h)}});
    e->timeScale = 3;
    run("6542,100,40,a.bmp,300,40,b.bmp," + std::to_string(c.type) + ",7,END\n");

    ASSERT_EQ(host.waits.size(), 6u);
    for (size_t i = 0; i < host.waits.size(); ++i) {
        SCOPED_TRACE("wait " + std::to_string(i));
        EXPECT_EQ(host.waits[i].ms, 7u);
        const int reached = 16 * int(i + 1);  // every k below this has had its pass
        EXPECT_EQ(shownLines(host.waits[i].screen, a, rows), allLines(10));
        std::set<int> expected;
        for (int k = 0; k < reached; k += 2) expected.insert({k, 99 - k});
        EXPECT_EQ(shownLines(host.waits[i].screen, b, rows), expected);
        EXPECT_EQ(shownLines(host.waits[i].back, b, rows), expected);
    }
    expectComplete(screen(), {a, b});
    expectComplete(e->backBuffer, {a, b});
}

INSTANTIATE_TEST_SUITE_P(Sequence, Curtains,
                         ::testing::Values(CurtainCase{"rows", 1, true}, CurtainCase{"columns", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class Blinds : public SequenceTest, public ::testing::WithParamInterface<CurtainCase> {};

// Sixteen passes; pass p draws lines p, p + 16, ...: with 100 lines, passes
// 0 to 3 draw 7 lines and passes 4 to 15 draw 6. Each pass waits the delay
// times timeScale.
TEST_P(Blinds, SixteenPassesEachWaitingTheScaledDelay) {
    const CurtainCase c = GetParam();
    const Place p = c.rows ? Place{37, 300, 30, 100} : Place{37, 300, 100, 30};
    start({{"c.bmp", spriteBmp(p.w, p.h)}});
    e->timeScale = 3;
    run("6542,37,300,c.bmp," + std::to_string(c.type) + ",4,END\n");

    ASSERT_EQ(host.waits.size(), 16u);
    size_t before = 0;
    for (int pass = 0; pass < 16; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        EXPECT_EQ(host.waits[size_t(pass)].ms, 12u);
        const std::set<int> shown = shownLines(host.waits[size_t(pass)].screen, p, c.rows);
        std::set<int> expected;
        for (int i = 0; i < 100; ++i)
            if (i % 16 <= pass) expected.insert(i);
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(shown.size() - before, pass < 4 ? 7u : 6u);
        before = shown.size();
    }
    expectComplete(screen(), {p});
    expectComplete(e->backBuffer, {p});
}

INSTANTIATE_TEST_SUITE_P(Sequence, Blinds,
                         ::testing::Values(CurtainCase{"columns", 3, false}, CurtainCase{"rows", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The standard fade patterns partition the 8 x 8 cell (pattern i is white
// where bayer8 / 8 == i): step s switches one eighth of every picture's
// pixels, on a grid that starts at each picture's own corner, and the
// pictures are complete after step 7. Every pixel is exactly the picture's
// or the screen's.
TEST_F(SequenceTest, DitherFadeSwitchesOneEighthEachStepOnEachPicturesOwnGrid) {
    const std::vector<Place> places{{13, 7, 24, 16}, {101, 203, 19, 21}};
    start({{"d.bmp", spriteBmp(24, 16)}, {"f.bmp", spriteBmp(19, 21)}});
    e->timeScale = 3;
    e->textWindowCached = true;
    run("6542,13,7,d.bmp,101,203,f.bmp,10,9,END\n");

    ASSERT_EQ(host.waits.size(), 8u);
    for (int s = 0; s < 8; ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        const Wait& w = host.waits[size_t(s)];
        EXPECT_EQ(w.ms, 9u);
        for (const Place& p : places)
            for (int y = p.y; y < p.y + p.h; ++y)
                for (int x = p.x; x < p.x + p.w; ++x) {
                    const bool switched = mt::bayer8((x - p.x) % 8, (y - p.y) % 8) / 8 <= s;
                    const uint32_t want = switched ? finalAt(p.x, p.y, p.h, x, y) : background(x, y);
                    ASSERT_EQ(at(w.screen, x, y), want) << x << "," << y;
                    ASSERT_EQ(at(w.back, x, y), want) << x << "," << y;
                }
        // Nothing outside the pictures changes.
        EXPECT_EQ(at(w.screen, 12, 7), background(12, 7));
        EXPECT_EQ(at(w.screen, 37, 22), background(37, 22));
    }
    expectComplete(screen(), places);
    EXPECT_FALSE(e->textWindowCached);
    // The working pictures are gone; the brush holds the last pattern.
    EXPECT_EQ(at(e->patternBrush, 0, 0), at(e->fadePatterns[7], 0, 0));
}

// A fade of pictures wider than the screen's edge stays inside the screen.
TEST_F(SequenceTest, DitherFadeOfAPictureAcrossTheScreenEdge) {
    start({{"d.bmp", spriteBmp(40, 30)}});
    run("6542,780,590,d.bmp,-20,-10,d.bmp,10,0,END\n");
    ASSERT_EQ(host.waits.size(), 8u);
    EXPECT_EQ(at(screen(), 799, 599), finalAt(780, 590, 30, 799, 599));
    EXPECT_EQ(at(screen(), 0, 0), finalAt(-20, -10, 30, 0, 0));
    EXPECT_EQ(at(screen(), 19, 19), finalAt(-20, -10, 30, 19, 19));
    EXPECT_EQ(at(screen(), 20, 20), background(20, 20));
}

// Positions at the ends of the number range put the pictures far off the
// screen: every effect runs through without touching it.
TEST_F(SequenceTest, PicturesFarOffTheScreen) {
    start({{"a.bmp", spriteBmp(30, 20)}});
    const Picture before = e->backBuffer;
    for (int type : {0, 1, 2, 3, 4, 10}) {
        SCOPED_TRACE("type " + std::to_string(type));
        run("6542,2147483647,-2147483648,a.bmp,-2147483648,2147483647,a.bmp,2147483600,-40,a.bmp," +
            std::to_string(type) + ",0,END\n");
        for (int y = 0; y < 600; y += 5)
            for (int x = 0; x < 800; x += 5) ASSERT_EQ(at(e->backBuffer, x, y), at(before, x, y)) << x << "," << y;
        EXPECT_EQ(e->seqSlots[0].x, 2147483647);
    }
}

// Type 0 shows the pictures at once, with no wait; a type outside the table
// composes the slot pictures but draws nothing and waits nothing.
TEST_F(SequenceTest, AtOnceAndUnknownTypes) {
    for (int type : {0, 5, 7, 11, -1}) {
        SCOPED_TRACE("type " + std::to_string(type));
        start({{"a.bmp", spriteBmp(30, 20)}});
        const Picture before = e->backBuffer;
        run("6542,50,60,a.bmp," + std::to_string(type) + ",100,END\n");
        EXPECT_TRUE(host.waits.empty());
        // The slot picture holds its composed rectangle.
        ASSERT_EQ(e->seqList[0], &e->seqSlots[0]);
        EXPECT_EQ(e->seqList[1], nullptr);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(at(e->seqSlots[0].picture, x, y), finalAt(50, 60, 20, 50 + x, 60 + y)) << x << "," << y;
        if (type == 0) {
            expectComplete(screen(), {{50, 60, 30, 20}});
            expectComplete(e->backBuffer, {{50, 60, 30, 20}});
        } else {
            for (int y = 0; y < 600; y += 7)
                for (int x = 0; x < 800; x += 3) ASSERT_EQ(at(e->backBuffer, x, y), at(before, x, y));
            EXPECT_EQ(at(screen(), 60, 70), background(60, 70));
        }
        TearDown();
        host.waits.clear();
    }
}

}  // namespace
}  // namespace seqtest
