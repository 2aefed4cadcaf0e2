// Text on pictures with the Japanese fonts of the machine: the font mapping,
// the Windows height rule, widths, and drawing without antialiasing.
#include "platform/files/Codepage.h"
#include "platform/fonts/FontMap.h"
#include "platform/pixels/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

using plat::cp932;
using plat::Picture;
using plat::rgb;

namespace {

Picture canvas(int w, int h, const char* fontName, int height) {
    Picture p(w, h);
    p.brushColour = rgb(0, 0, 128);
    p.fillRect({0, 0, w, h});
    p.font.name = cp932(fontName);
    p.font.height = height;
    p.font.colour = plat::clWhite;
    return p;
}

}  // namespace

TEST(Text, WindowsFontNamesMapToTheIpaFonts) {
    struct Case {
        const char* windows;
        const char* family;
    } cases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ明朝", "IPAMincho"},
        {"ＭＳ 明朝", "IPAMincho"},         {"ＭＳ Ｐ明朝", "IPAPMincho"},
        // The ASCII spellings, in any case; families of the machine as named.
        {"MS PGothic", "IPAPGothic"},       {"ms mincho", "IPAMincho"},
        {"IPAGothic", "IPAGothic"},         {"DejaVu Sans", "DejaVu Sans"},
    };
    for (const Case& c : cases)
        ASSERT_EQ(plat::fontFamilyFor(cp932(c.windows)), c.family)
            << c.windows << ": the IPA fonts (Debian package fonts-ipafont) must be installed";

    // Any other name still gets a font that has Japanese characters.
    Picture p = canvas(10, 10, "ＨＧ創英角ポップ体", 22);
    const std::string kana = cp932("あ");
    EXPECT_FALSE(plat::fontFamilyFor(p.font.name).empty());
    EXPECT_GT(p.textWidth(kana), 15);
    EXPECT_EQ(p.textWidth(kana), canvas(10, 10, "ＭＳ Ｐゴシック", 22).textWidth(kana));
}

TEST(Text, HeightRuleCellAndCharacterHeights) {
    const std::string one = cp932("漢");
    for (const char* name : {"ＭＳ Ｐゴシック", "ＭＳ明朝"}) {
        SCOPED_TRACE(name);
        // Positive: the cell (ascent + descent) is exactly that tall; the IPA
        // faces have a cell taller than their em, so the characters are
        // smaller than the cell.
        for (int h : {12, 16, 22, 25}) {
            const Picture p = canvas(4, 4, name, h);
            EXPECT_EQ(p.textHeight(one), h) << h;
            const int em = plat::fontPixelSizeFor(p.font);
            EXPECT_LT(em, h);
            EXPECT_GE(em, h * 9 / 10 - 1);
            // Full-width characters are one em wide.
            EXPECT_EQ(p.textWidth(one), em);
        }
        // Negative: a character (em) of that height, the cell somewhat taller.
        const Picture p = canvas(4, 4, name, -12);
        EXPECT_EQ(plat::fontPixelSizeFor(p.font), 12);
        EXPECT_EQ(p.textWidth(one), 12);
        EXPECT_GE(p.textHeight(one), 12);
        EXPECT_LE(p.textHeight(one), 14);
    }
}

TEST(Text, WidthsOfJapaneseText) {
    Picture gothic = canvas(4, 4, "ＭＳ Ｐゴシック", 22);
    const std::string full = cp932("漢字"), one = cp932("漢");
    EXPECT_EQ(gothic.textWidth(full), 2 * gothic.textWidth(one));
    // The proportional face sets narrow characters narrower.
    EXPECT_LT(gothic.textWidth(cp932("iiii")), gothic.textWidth(cp932("MMMM")));
    EXPECT_EQ(gothic.textWidth(""), 0);
    // Half-width katakana are single bytes and narrower.
    EXPECT_GT(gothic.textWidth("\xB1"), 0);
    EXPECT_LT(gothic.textWidth("\xB1"), gothic.textWidth(cp932("ア")));
    // A line of real prose measures as the sum of its parts.
    const std::string a = cp932("注文の多い"), b = cp932("料理店");
    EXPECT_EQ(gothic.textWidth(a + b), gothic.textWidth(a) + gothic.textWidth(b));
}

TEST(Text, DrawnWithoutAntialiasingAndWithinItsCell) {
    Picture p = canvas(120, 40, "ＭＳ Ｐゴシック", 22);
    p.brushClear = true;
    const std::string text = cp932("花の色は");
    p.textOut(5, 7, text);
    const int width = p.textWidth(text);
    std::set<plat::Colour> colours;
    int ink = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const plat::Colour c = p.pixel(x, y);
            colours.insert(c);
            if (c == plat::clWhite) {
                ++ink;
                EXPECT_TRUE(x >= 5 && x < 5 + width && y >= 7 && y < 7 + 22) << x << "," << y;
            }
            ASSERT_EQ(p.scanLine(y)[x] >> 24, 0xFFu);
        }
    EXPECT_EQ(colours, (std::set<plat::Colour>{rgb(0, 0, 128), plat::clWhite}));
    EXPECT_GT(ink, 100);

    // Drawn again one pixel to the right, the strokes get thicker.
    Picture twice = p;
    twice.textOut(6, 7, text);
    int inkTwice = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) inkTwice += twice.pixel(x, y) == plat::clWhite;
    EXPECT_GT(inkTwice, ink);
}

TEST(Text, OpaqueBrushFillsTheTextCell) {
    Picture p = canvas(100, 40, "ＭＳ明朝", 22);
    p.brushClear = false;
    p.brushColour = rgb(255, 0, 0);
    const std::string text = cp932("選択");
    p.textOut(10, 5, text);
    const int width = p.textWidth(text);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const bool cell = x >= 10 && x < 10 + width && y >= 5 && y < 5 + 22;
            const plat::Colour c = p.pixel(x, y);
            if (cell) ASSERT_TRUE(c == rgb(255, 0, 0) || c == plat::clWhite) << x << "," << y;
            else ASSERT_EQ(c, rgb(0, 0, 128)) << x << "," << y;
        }
}

TEST(Text, TextAtTheEdgesAndBrokenBytesIsSafe) {
    Picture p = canvas(30, 30, "ＭＳ Ｐゴシック", 22);
    p.brushClear = false;
    const std::string text = cp932("あいうえお");
    for (auto [x, y] : {std::pair{-20, -10}, {25, 25}, {-1000000, 5}, {INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {0, 29}})
        p.textOut(x, y, text);
    // A lone lead byte and bytes that are no character.
    p.textOut(0, 0, "\x82");
    p.textOut(0, 0, "\x80\xA0\xFD\xFE\xFF");
    EXPECT_GT(p.textWidth("\x82"), 0);
    Picture empty;
    empty.textOut(0, 0, text);
    EXPECT_TRUE(empty.empty());
}

// The text cell of `text` drawn in white at (0, 0): '#' for ink, '.' else.
std::vector<std::string> inkRows(const char* fontName, int height, const std::string& text) {
    Picture p = canvas(64, 64, fontName, height);
    p.brushClear = true;
    p.textOut(0, 0, text);
    std::vector<std::string> rows;
    for (int y = 0; y < p.textHeight(text); ++y) {
        std::string row;
        for (int x = 0; x < p.textWidth(text); ++x) row += p.pixel(x, y) == plat::clWhite ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The ink of a picture as points from the top-left of its bounding box.
std::set<std::pair<int, int>> inkShape(const Picture& p) {
    std::set<std::pair<int, int>> ink;
    int left = INT_MAX, top = INT_MAX;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            if (p.pixel(x, y) == plat::clWhite) {
                ink.insert({x, y});
                left = std::min(left, x);
                top = std::min(top, y);
            }
    std::set<std::pair<int, int>> shape;
    for (auto [x, y] : ink) shape.insert({x - left, y - top});
    return shape;
}

// The glyphs, their place on the baseline and the cell are those the Qt
// window draws (hinted for monochrome, the OS/2 line metrics): these are
// its pixels.
TEST(Text, SmallGlyphsHaveTheWindowsPixels) {
    struct Case {
        const char* font;
        int height;
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        {"ＭＳ Ｐゴシック", -12, "Aあ",
         {
             "...................",
             "...................",
             "...#........#......",
             "...##....#######...",
             "..#.#......#..#....",
             "..#..#......####...",
             "..#..#.....#..#.##.",
             ".#####....##.#...#.",
             ".#....#..#..#....#.",
             ".#....#..#.##...##.",
             "#.....#..##.#.###..",
             "...................",
             "...................",
         }},
        {"ＭＳ明朝", -12, "字",
         {
             "............",
             "......#.....",
             "......#...#.",
             ".###########",
             ".#........#.",
             "##########..",
             "........#...",
             "......##..#.",
             "############",
             "......#.....",
             "......#.....",
             "...####.....",
             "............",
             "............",
         }},
    };
    for (const Case& c : cases) EXPECT_EQ(inkRows(c.font, c.height, cp932(c.text)), c.rows) << c.font << " " << c.text;
}

TEST(Text, CharactersTheFamilyLacksComeFromOtherFonts) {
    // DejaVu Sans has no kana: あ is IPAPGothic's (proportional), not the
    // missing box and not another IPA font's full-width one.
    const std::string kana = cp932("あ");
    Picture dejavu = canvas(60, 60, "DejaVu Sans", -20), gothic = canvas(60, 60, "ＭＳ Ｐゴシック", -20);
    dejavu.brushClear = gothic.brushClear = true;
    dejavu.textOut(5, 5, kana);
    gothic.textOut(5, 5, kana);
    EXPECT_EQ(dejavu.textWidth(kana), gothic.textWidth(kana));
    EXPECT_LT(gothic.textWidth(kana), canvas(4, 4, "ＭＳ ゴシック", -20).textWidth(kana));
    EXPECT_EQ(inkShape(dejavu), inkShape(gothic));
    EXPECT_FALSE(inkShape(gothic).empty());

    // ∑ is in none of the IPA fonts: it comes from a font fontconfig offers,
    // not as the box drawn for a character no font has.
    const Picture p = canvas(4, 4, "ＭＳ Ｐゴシック", -24);
    const int missingBox = p.textWidth("\x01");
    EXPECT_EQ(missingBox, 24);
    EXPECT_GT(p.textWidth(cp932("∑")), 0);
    EXPECT_NE(p.textWidth(cp932("∑")), missingBox);
}

// Tabs, line ends and other control characters measure and draw as in the
// Qt window: tab stops every 80 pixels, breaks take no room, the rest are
// the missing-glyph box.
TEST(Text, ControlCharacters) {
    const Picture p = canvas(4, 4, "ＭＳ Ｐゴシック", -12);
    const int b = p.textWidth("B");
    const std::string eight = cp932("ああああああああ");  // 96 pixels: past the first stop
    struct Case {
        std::string text;
        int width;
    } cases[] = {
        {"\t", 80},
        {"A\tB", 80 + b},
        {"\t\t", 160},
        {eight + "\tB", 160 + b},
        {"A\r\nB", p.textWidth("AB")},
        {"A\nB", p.textWidth("AB")},
        {"A\fB", p.textWidth("AB")},
        {"\x01", 12},
        {std::string("\0", 1), 12},
    };
    for (const Case& c : cases) EXPECT_EQ(p.textWidth(c.text), c.width) << plat::cp932ToUtf8(c.text);

    Picture broken = canvas(60, 20, "ＭＳ Ｐゴシック", -12), plain = canvas(60, 20, "ＭＳ Ｐゴシック", -12);
    broken.textOut(2, 2, "A\r\nB");
    plain.textOut(2, 2, "AB");
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(broken.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
}

// Bytes that are no CP932 character each measure as one replacement
// character; the rest of the text is unharmed.
TEST(Text, InvalidBytesAreOneReplacementCharacterEach) {
    const Picture p = canvas(4, 4, "ＭＳ Ｐゴシック", 22);
    const int replacement = p.textWidth("\x80");
    EXPECT_GT(replacement, 0);
    struct Case {
        std::string text;
        int width;
    } cases[] = {
        {"\xA0", replacement},
        {"\xFD\xFE\xFF", 3 * replacement},
        {"\x82", replacement},  // a lead byte at the end
        {"\x82 ", replacement + p.textWidth(" ")},  // a lead byte before ASCII gives up only itself
        {"A\x80" "B", p.textWidth("A") + replacement + p.textWidth("B")},
        {cp932("あ") + "\x85\x9F", p.textWidth(cp932("あ")) + replacement},  // an undefined pair
    };
    for (const Case& c : cases) EXPECT_EQ(p.textWidth(c.text), c.width);
}

// Text cut by the picture's edges shows exactly the part of it that falls
// inside: each small picture is a window onto the same text drawn whole.
TEST(Text, ClippedAtThePictureEdges) {
    const std::string text = cp932("あいうえおABC漢字");
    Picture whole = canvas(240, 60, "ＭＳ Ｐゴシック", 22);
    whole.brushClear = false;
    whole.brushColour = rgb(255, 0, 0);
    whole.textOut(40, 20, text);
    struct Window {
        int x, y;
    } windows[] = {{30, 15}, {45, 15}, {150, 15}, {200, 15}, {40, 10}, {40, 30}, {45, 35}, {190, 5}, {0, 0}};
    for (const Window& win : windows) {
        Picture part = canvas(30, 20, "ＭＳ Ｐゴシック", 22);
        part.brushClear = false;
        part.brushColour = rgb(255, 0, 0);
        part.textOut(40 - win.x, 20 - win.y, text);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(part.pixel(x, y), whole.pixel(x + win.x, y + win.y)) << win.x << "," << win.y << ": " << x << "," << y;
    }
    // Text entirely outside changes nothing, however far away.
    for (auto [x, y] : {std::pair{-1000000, 5}, {INT_MAX, 0}, {INT_MIN, INT_MIN}, {5, INT_MAX}, {-300, -300}}) {
        Picture part = canvas(30, 20, "ＭＳ Ｐゴシック", 22);
        const Picture before = part;
        part.textOut(x, y, text);
        for (int py = 0; py < 20; ++py)
            for (int px = 0; px < 30; ++px) ASSERT_EQ(part.pixel(px, py), before.pixel(px, py)) << x << "," << y;
    }
}

// A run may wait for the fonts before any text has started loading them (a
// host that ends early); text drawn afterwards still waits for the loading
// it starts, and the process ends cleanly with the loader joined.
TEST(Text, WaitingBeforeTheFontsStartedStillWaitsForThemLater) {
    plat::waitForFonts();
    Picture p = canvas(200, 40, "ＭＳ Ｐゴシック", -16);
    EXPECT_GT(p.textWidth(cp932("あいう")), 0);
    plat::waitForFonts();
}
