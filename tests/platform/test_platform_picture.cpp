// Pixel rules of pictures: raster operations, transparency, pattern brushes,
// stretching, clipping, resizing and copy-on-write.
#include "platform/pixels/Picture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using plat::Colour;
using plat::CopyMode;
using plat::Picture;
using plat::Rect;
using plat::rgb;

namespace {

Picture filled(int w, int h, Colour c) {
    Picture p(w, h);
    p.brushColour = c;
    p.fillRect({0, 0, w, h});
    return p;
}

// A picture whose every pixel tells where it is: red = x, green = y.
Picture coordinates(int w, int h) {
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.setPixel(x, y, rgb(x, y, 0x5A));
    return p;
}

// Every stored word keeps the unused byte at 0xFF.
void expectOpaque(const Picture& p) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            ASSERT_EQ(p.scanLine(y)[x] >> 24, 0xFFu) << "at " << x << "," << y;
}

}  // namespace

TEST(PictureRasterOps, TruthTableOnEveryColourByte) {
    // Source bits 1100 against destination bits 1010 in every nibble of every
    // colour byte covers all four input combinations of each operation.
    const Colour src = rgb(0xCC, 0xCC, 0xCC), dst = rgb(0xAA, 0xAA, 0xAA);
    struct Case {
        CopyMode mode;
        int expected;  // the same in red, green and blue
    } cases[] = {
        {CopyMode::SrcCopy, 0xCC},
        {CopyMode::SrcAnd, 0x88},
        {CopyMode::SrcPaint, 0xEE},
        {CopyMode::SrcErase, 0x44},  // src AND NOT dst
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const Colour want = rgb(c.expected, c.expected, c.expected);

        // Nine pixels a row: whole groups of four and a remainder.
        Picture viaDraw = filled(9, 2, dst);
        viaDraw.copyMode = c.mode;
        viaDraw.draw(0, 0, filled(9, 2, src));

        Picture viaCopy = filled(9, 2, dst);
        viaCopy.copyMode = c.mode;
        viaCopy.copyRect({0, 0, 9, 2}, filled(9, 2, src), {0, 0, 9, 2});

        // Stretched copies combine the same way.
        Picture viaStretch = filled(6, 4, dst);
        viaStretch.copyMode = c.mode;
        viaStretch.copyRect({0, 0, 6, 4}, filled(3, 2, src), {0, 0, 3, 2});

        for (const Picture* p : {&viaDraw, &viaCopy, &viaStretch})
            for (int y = 0; y < p->height(); ++y)
                for (int x = 0; x < p->width(); ++x) ASSERT_EQ(p->pixel(x, y), want) << x << "," << y;
        expectOpaque(viaDraw);
        expectOpaque(viaCopy);
        expectOpaque(viaStretch);
    }
}

TEST(PictureRasterOps, DistinctBytesStayInTheirChannels) {
    Picture dst = filled(1, 1, rgb(0x0F, 0xF0, 0x3C));
    dst.copyMode = CopyMode::SrcErase;
    dst.draw(0, 0, filled(1, 1, rgb(0xFF, 0xFF, 0x00)));
    EXPECT_EQ(dst.pixel(0, 0), rgb(0xF0, 0x0F, 0x00));
    dst.copyMode = CopyMode::SrcPaint;
    dst.draw(0, 0, filled(1, 1, rgb(0x01, 0x00, 0x80)));
    EXPECT_EQ(dst.pixel(0, 0), rgb(0xF1, 0x0F, 0x80));
}

TEST(PictureTransparency, FixedColourIsSkippedAndCopyModeIgnored) {
    Picture sprite = filled(4, 4, plat::clLime);
    sprite.setPixel(1, 1, rgb(200, 10, 10));
    sprite.setPixel(2, 3, rgb(0, 254, 0));  // near lime is drawn
    sprite.setTransparentColour(plat::clLime);
    sprite.transparent = true;

    Picture screen = filled(6, 6, rgb(0, 0, 90));
    screen.copyMode = CopyMode::SrcAnd;  // a transparent draw copies plainly
    screen.draw(1, 1, sprite);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            Colour want = rgb(0, 0, 90);
            if (x == 2 && y == 2) want = rgb(200, 10, 10);
            if (x == 3 && y == 4) want = rgb(0, 254, 0);
            EXPECT_EQ(screen.pixel(x, y), want) << x << "," << y;
        }

    // Not transparent: the lime is drawn, combined with the copy mode.
    sprite.transparent = false;
    screen.copyMode = CopyMode::SrcCopy;
    screen.draw(1, 1, sprite);
    EXPECT_EQ(screen.pixel(1, 1), plat::clLime);
}

TEST(PictureTransparency, AutomaticColourIsTheBottomLeftPixel) {
    Picture sprite = filled(3, 3, rgb(255, 0, 255));
    sprite.setPixel(1, 1, plat::clLime);
    sprite.setPixel(2, 0, rgb(1, 2, 3));
    sprite.transparent = true;
    EXPECT_EQ(sprite.transparentMode, plat::TransparentMode::Auto);
    EXPECT_EQ(sprite.transparentColour(), rgb(255, 0, 255));

    Picture screen = filled(3, 3, rgb(9, 9, 9));
    screen.draw(0, 0, sprite);
    EXPECT_EQ(screen.pixel(0, 0), rgb(9, 9, 9));
    EXPECT_EQ(screen.pixel(0, 2), rgb(9, 9, 9));
    EXPECT_EQ(screen.pixel(1, 1), plat::clLime);
    EXPECT_EQ(screen.pixel(2, 0), rgb(1, 2, 3));

    // The colour follows the picture's current bottom-left pixel.
    sprite.setPixel(0, 2, rgb(1, 2, 3));
    EXPECT_EQ(sprite.transparentColour(), rgb(1, 2, 3));
    EXPECT_EQ(Picture().transparentColour(), plat::clBlack);
}

TEST(PictureFill, PatternTilesFromThePictureOrigin) {
    Picture pattern = coordinates(8, 8);
    Picture target = filled(21, 19, rgb(7, 7, 7));
    target.brushPattern = &pattern;
    target.fillRect({3, 5, 17, 19});
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const bool inside = x >= 3 && x < 17 && y >= 5 && y < 19;
            const Colour want = inside ? rgb(x % 8, y % 8, 0x5A) : rgb(7, 7, 7);
            ASSERT_EQ(target.pixel(x, y), want) << x << "," << y;
        }
    expectOpaque(target);

    // Without a pattern the brush colour fills; an empty pattern counts as none.
    Picture none;
    target.brushPattern = &none;
    target.brushColour = rgb(1, 2, 3);
    target.fillRect({0, 0, 2, 2});
    EXPECT_EQ(target.pixel(1, 1), rgb(1, 2, 3));
    EXPECT_EQ(target.pixel(2, 2), rgb(7, 7, 7));
}

TEST(PictureFill, FadeMixOfPatternPictureAndScreen) {
    // The dither-fade mix: M = (pattern AND picture) OR (screen AND NOT pattern).
    Picture pattern(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern.setPixel(x, y, (x + y) % 2 ? plat::clWhite : plat::clBlack);
    const Picture sprite = filled(10, 10, rgb(200, 100, 50));
    const Picture screen = filled(10, 10, rgb(10, 20, 30));

    Picture m(10, 10);
    m.brushPattern = &pattern;
    m.fillRect({0, 0, 10, 10});
    m.copyMode = CopyMode::SrcAnd;
    m.draw(0, 0, sprite);
    Picture n(10, 10);
    n.brushPattern = &pattern;
    n.fillRect({0, 0, 10, 10});
    n.copyMode = CopyMode::SrcErase;
    n.copyRect({0, 0, 10, 10}, screen, {0, 0, 10, 10});
    m.copyMode = CopyMode::SrcPaint;
    m.draw(0, 0, n);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(m.pixel(x, y), (x + y) % 2 ? rgb(200, 100, 50) : rgb(10, 20, 30)) << x << "," << y;
}

TEST(PictureCopyRect, StretchesWithTheNearestPixel) {
    const Picture src = coordinates(4, 3);
    Picture up(8, 9);
    up.copyRect({0, 0, 8, 9}, src, {0, 0, 4, 3});
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 8; ++x) ASSERT_EQ(up.pixel(x, y), rgb(x / 2, y / 3, 0x5A)) << x << "," << y;

    Picture down(2, 3);
    down.copyRect({0, 0, 2, 3}, coordinates(6, 6), {0, 0, 6, 6});
    EXPECT_EQ(down.pixel(0, 0), rgb(0, 0, 0x5A));
    EXPECT_EQ(down.pixel(1, 0), rgb(3, 0, 0x5A));
    EXPECT_EQ(down.pixel(1, 2), rgb(3, 4, 0x5A));

    // An area of the source into an area of the target, 1:1.
    Picture part = filled(5, 5, plat::clBlack);
    part.copyRect({1, 2, 3, 4}, coordinates(8, 8), {5, 6, 7, 8});
    EXPECT_EQ(part.pixel(1, 2), rgb(5, 6, 0x5A));
    EXPECT_EQ(part.pixel(2, 3), rgb(6, 7, 0x5A));
    EXPECT_EQ(part.pixel(3, 3), plat::clBlack);
    EXPECT_EQ(part.pixel(0, 2), plat::clBlack);
}

TEST(PictureCopyRect, InvertedRectangleMirrors) {
    const Picture src = coordinates(4, 2);
    Picture dst(4, 2);
    dst.copyRect({4, 0, 0, 2}, src, {0, 0, 4, 2});
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.pixel(x, 1), rgb(3 - x, 1, 0x5A));
    // Both inverted: no mirror.
    dst.copyRect({4, 2, 0, 0}, src, {4, 2, 0, 0});
    EXPECT_EQ(dst.pixel(0, 0), rgb(0, 0, 0x5A));
    EXPECT_EQ(dst.pixel(3, 1), rgb(3, 1, 0x5A));
}

TEST(PictureClipping, PartlyAndFullyOutsideOnBothSides) {
    const Colour bg = rgb(50, 50, 50);
    const Picture src = coordinates(6, 6);
    struct Case {
        const char* what;
        Rect dst, srcRect;
        int drawX, drawY;
    } cases[] = {
        {"top-left overhang", {-2, -3, 4, 3}, {0, 0, 6, 6}, -2, -3},
        {"bottom-right overhang", {2, 1, 8, 7}, {0, 0, 6, 6}, 2, 1},
        {"source area beyond the source", {0, 0, 6, 6}, {3, 3, 9, 9}, 0, 0},
        {"source area before the source", {0, 0, 6, 6}, {-4, -2, 2, 4}, 0, 0},
        {"fully outside the target", {10, 10, 16, 16}, {0, 0, 6, 6}, 10, 10},
        {"fully outside the source", {0, 0, 4, 4}, {6, 0, 10, 4}, -6, 0},
        {"huge", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, INT_MAX, INT_MIN},
        {"huge inverted", {INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {0, 0, 6, 6}, INT_MIN, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // copyRect 1:1: target pixel (x, y) shows source pixel
        // (x - dst.left + srcRect.left, ...) wherever both exist.
        Picture t = filled(5, 4, bg);
        t.copyRect(c.dst, src, c.srcRect);
        auto extent = [](int a, int b) { return (long long)b - a; };
        const long long w = extent(c.dst.left, c.dst.right), h = extent(c.dst.top, c.dst.bottom);
        const bool oneToOne = w == extent(c.srcRect.left, c.srcRect.right) &&
                              h == extent(c.srcRect.top, c.srcRect.bottom) && w > 0 && w < 100;
        for (int y = 0; y < 4 && oneToOne; ++y)
            for (int x = 0; x < 5; ++x) {
                const int sx = x - c.dst.left + c.srcRect.left, sy = y - c.dst.top + c.srcRect.top;
                const bool covered = x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom &&
                                     sx >= 0 && sx < 6 && sy >= 0 && sy < 6;
                ASSERT_EQ(t.pixel(x, y), covered ? rgb(sx, sy, 0x5A) : bg) << x << "," << y;
            }

        Picture d = filled(5, 4, bg);
        d.draw(c.drawX, c.drawY, src);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const long long sx = (long long)x - c.drawX, sy = (long long)y - c.drawY;
                const bool covered = sx >= 0 && sx < 6 && sy >= 0 && sy < 6;
                ASSERT_EQ(d.pixel(x, y), covered ? rgb(int(sx), int(sy), 0x5A) : bg) << x << "," << y;
            }

        Picture f = filled(5, 4, bg);
        f.brushColour = plat::clWhite;
        f.fillRect(c.dst);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool inside = x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom;
                ASSERT_EQ(f.pixel(x, y), inside ? plat::clWhite : bg) << x << "," << y;
            }
    }
}

TEST(PictureClipping, EmptyPicturesAndOutOfRangePixels) {
    Picture empty;
    Picture p = filled(3, 3, rgb(1, 1, 1));
    p.draw(0, 0, empty);
    p.copyRect({0, 0, 3, 3}, empty, {0, 0, 3, 3});
    empty.draw(0, 0, p);
    empty.copyRect({0, 0, 3, 3}, p, {0, 0, 3, 3});
    empty.fillRect({0, 0, 3, 3});
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(p.pixel(2, 2), rgb(1, 1, 1));
    EXPECT_EQ(p.pixel(-1, 0), 0u);
    EXPECT_EQ(p.pixel(3, 0), 0u);
    p.setPixel(3, 3, plat::clWhite);
    p.setPixel(-1, -1, plat::clWhite);
    EXPECT_EQ(p.pixel(2, 2), rgb(1, 1, 1));
}

TEST(PictureSize, ResizeKeepsTheOverlapAndNewPixelsAreBlack) {
    Picture p = coordinates(4, 3);
    p.setSize(6, 2);
    EXPECT_EQ(p.width(), 6);
    EXPECT_EQ(p.height(), 2);
    EXPECT_EQ(p.pixel(3, 1), rgb(3, 1, 0x5A));
    EXPECT_EQ(p.pixel(4, 0), plat::clBlack);
    EXPECT_EQ(p.pixel(5, 1), plat::clBlack);
    expectOpaque(p);

    p.setSize(6, 0);
    EXPECT_TRUE(p.empty());
    p.setSize(2, 2);
    EXPECT_EQ(p.pixel(1, 1), plat::clBlack);

    // Negative and impossible sizes leave an empty picture, never a crash.
    p.setSize(-5, 10);
    EXPECT_TRUE(p.empty());
    p.setSize(INT_MAX, INT_MAX);
    EXPECT_TRUE(p.empty());
}

TEST(PictureValue, CopiesAreIndependentAndSelfDrawsReadTheOldPixels) {
    Picture a = coordinates(4, 4);
    Picture b = a;
    b.brushColour = plat::clWhite;
    b.fillRect({0, 0, 2, 2});
    EXPECT_EQ(a.pixel(0, 0), rgb(0, 0, 0x5A));
    EXPECT_EQ(b.pixel(0, 0), plat::clWhite);
    b.scanLine(3)[3] = 0xFF123456u;
    EXPECT_EQ(a.pixel(3, 3), rgb(3, 3, 0x5A));

    // Overlapping copy within one picture behaves as if from a snapshot.
    Picture s = coordinates(4, 1);
    s.draw(1, 0, s);
    EXPECT_EQ(s.pixel(0, 0), rgb(0, 0, 0x5A));
    EXPECT_EQ(s.pixel(1, 0), rgb(0, 0, 0x5A));
    EXPECT_EQ(s.pixel(3, 0), rgb(2, 0, 0x5A));
    Picture t = coordinates(4, 1);
    t.copyRect({0, 0, 3, 1}, t, {1, 0, 4, 1});
    EXPECT_EQ(t.pixel(0, 0), rgb(1, 0, 0x5A));
    EXPECT_EQ(t.pixel(2, 0), rgb(3, 0, 0x5A));
    EXPECT_EQ(t.pixel(3, 0), rgb(3, 0, 0x5A));

    // A picture used as its own brush pattern.
    Picture q = coordinates(2, 2);
    q.brushPattern = &q;
    q.fillRect({0, 0, 2, 2});
    EXPECT_EQ(q.pixel(1, 1), rgb(1, 1, 0x5A));
}

// A write over every pixel of a picture that shares its pixels does not copy
// them first: the copies keep theirs, the written picture shows only the
// write, whatever it was drawn with before.
TEST(PictureValue, AWriteOverTheWholeLeavesTheCopiesAsTheyWere) {
    struct Case {
        const char* what;
        void (*write)(Picture& p, const Picture& source);
        int dx, dy;  // the written picture is coordinates(4, 3) seen from (dx, dy)
    };
    const std::vector<Case> cases = {
        {"a copy of a part", [](Picture& p, const Picture& src) { p.copyRect({0, 0, 4, 3}, src, {1, 2, 5, 5}); }, 1, 2},
        {"a copy of a part over the edges",
         [](Picture& p, const Picture& src) { p.copyRect({-1, -1, 5, 4}, src, {0, 0, 6, 5}); }, 1, 1},
        {"a pattern fill", [](Picture& p, const Picture& src) {
             p.brushPattern = &src;
             p.fillRect({0, 0, 4, 3});
         }, 0, 0},
        {"a pattern fill over the edges", [](Picture& p, const Picture& src) {
             p.brushPattern = &src;
             p.fillRect({-10, -10, 40, 30});
         }, 0, 0},
    };
    const Picture source = coordinates(8, 8);
    Picture big = coordinates(7, 6);
    for (const Case& c : cases) {
        for (bool covered : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (covered ? ", after a larger picture over it" : ""));
            Picture p = filled(4, 3, plat::clWhite);
            if (covered) p.draw(-2, -2, big);
            const Picture before = p;
            c.write(p, source);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) {
                    ASSERT_EQ(p.pixel(x, y), rgb(x + c.dx, y + c.dy, 0x5A)) << "at " << x << "," << y;
                    ASSERT_EQ(before.pixel(x, y), covered ? rgb(x + 2, y + 2, 0x5A) : plat::clWhite) << "at " << x << "," << y;
                }
            expectOpaque(p);
        }
    }

    // From itself and with itself as the brush: the old pixels are read.
    Picture q = coordinates(4, 3);
    const Picture before = q;
    q.copyRect({0, 0, 4, 3}, q, {0, 0, 4, 3});
    EXPECT_EQ(q.pixel(3, 2), rgb(3, 2, 0x5A));
    q.brushPattern = &q;
    q.fillRect({0, 0, 4, 3});
    EXPECT_EQ(q.pixel(3, 2), rgb(3, 2, 0x5A));
    EXPECT_EQ(before.pixel(3, 2), rgb(3, 2, 0x5A));

    // A colour over the whole.
    Picture r = coordinates(4, 3);
    const Picture kept = r;
    r.brushColour = rgb(9, 8, 7);
    r.fillRect({0, 0, 4, 3});
    EXPECT_EQ(r.pixel(2, 1), rgb(9, 8, 7));
    EXPECT_EQ(kept.pixel(2, 1), rgb(2, 1, 0x5A));
}

// A larger picture drawn over the whole of a smaller one (a scroll's frame)
// is done only when the pixels are needed; every way of reading or drawing
// must see the same pixels as if it had been done at once.
TEST(PictureValue, ALargerPictureDrawnOverTheWholeReadsAsDrawnAtOnce) {
    const auto expectPart = [](const Picture& p, int dx, int dy) {
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                ASSERT_EQ(p.pixel(x, y), rgb(x + dx, y + dy, 0x5A)) << "at " << x << "," << y;
    };
    Picture big = coordinates(7, 6);

    Picture p = filled(4, 3, plat::clWhite);
    const Picture before = p;  // shares the white pixels
    p.draw(-1, -2, big);
    p.draw(-2, -3, big);  // the last one counts
    expectPart(p, 2, 3);
    expectOpaque(p);
    EXPECT_EQ(before.pixel(0, 0), plat::clWhite);

    // The larger picture changed afterwards: the drawing keeps its pixels.
    Picture q = filled(4, 3, plat::clWhite);
    q.draw(-3, -1, big);
    big.setPixel(3, 1, rgb(0xFF, 0, 0));
    expectPart(q, 3, 1);
    big.setPixel(3, 1, rgb(3, 1, 0x5A));

    // A copy taken before the pixels are read, then the original drawn on.
    Picture r = filled(4, 3, plat::clWhite);
    r.draw(0, 0, big);
    const Picture copy = r;
    r.brushColour = rgb(0, 0, 0xFF);
    r.fillRect({0, 0, 1, 1});
    EXPECT_EQ(r.pixel(0, 0), rgb(0, 0, 0xFF));
    EXPECT_EQ(r.pixel(1, 0), rgb(1, 0, 0x5A));
    expectPart(copy, 0, 0);

    // As the source of another drawing, a stretch and a brush; resized.
    Picture s = filled(4, 3, plat::clWhite);
    s.draw(-1, -1, big);
    Picture target = filled(5, 4, plat::clBlack);
    target.draw(1, 1, s);
    EXPECT_EQ(target.pixel(1, 1), rgb(1, 1, 0x5A));
    EXPECT_EQ(target.pixel(4, 3), rgb(4, 3, 0x5A));
    Picture stretched = filled(2, 1, plat::clBlack);
    stretched.copyRect({0, 0, 2, 1}, s, {0, 0, 4, 1});
    EXPECT_EQ(stretched.pixel(1, 0), rgb(3, 1, 0x5A));
    Picture brushed = filled(4, 3, plat::clBlack);
    brushed.brushPattern = &s;
    brushed.fillRect({0, 0, 4, 3});
    EXPECT_EQ(brushed.pixel(2, 2), rgb(3, 3, 0x5A));
    s.draw(-2, 0, big);
    s.setSize(5, 3);
    EXPECT_EQ(s.pixel(3, 2), rgb(5, 2, 0x5A));
    EXPECT_EQ(s.pixel(4, 2), plat::clBlack);

    // Not the whole picture, not a plain copy, or a transparent source:
    // drawn as always.
    Picture t = filled(4, 3, plat::clWhite);
    t.draw(1, -1, big);
    EXPECT_EQ(t.pixel(0, 0), plat::clWhite);
    EXPECT_EQ(t.pixel(1, 0), rgb(0, 1, 0x5A));
    Picture u = filled(4, 3, rgb(0xF0, 0xF0, 0xF0));
    u.copyMode = CopyMode::SrcAnd;
    u.draw(0, 0, big);
    EXPECT_EQ(u.pixel(2, 1), rgb(2 & 0xF0, 1 & 0xF0, 0x5A & 0xF0));
}

TEST(PictureColour, WordAndWindowsColourConvert) {
    EXPECT_EQ(plat::wordFromColour(rgb(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(plat::colourFromWord(0xFF123456u), rgb(0x12, 0x34, 0x56));
    EXPECT_EQ(plat::colourFromWord(0x00ABCDEFu), rgb(0xAB, 0xCD, 0xEF));
}
