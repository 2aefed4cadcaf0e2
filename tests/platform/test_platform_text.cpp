// Text on pictures with the Japanese fonts of the machine: the font mapping,
// the Windows height rule, widths, and drawing without antialiasing.
#include "platform/Codepage.h"
#include "platform/FontMap.h"
#include "platform/GuiApp.h"
#include "platform/Picture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using plat::cp932;
using plat::Picture;
using plat::rgb;

namespace {

class Text : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(plat::ensureGuiApplication()); }
};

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

TEST_F(Text, WindowsFontNamesMapToTheIpaFonts) {
    struct Case {
        const char* windows;
        const char* family;
    } cases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"ＭＳ ゴシック", "IPAGothic"}, {"ＭＳ明朝", "IPAMincho"},
        {"ＭＳ 明朝", "IPAMincho"},         {"ＭＳ Ｐ明朝", "IPAPMincho"},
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

TEST_F(Text, HeightRuleCellAndCharacterHeights) {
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

TEST_F(Text, WidthsOfJapaneseText) {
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

TEST_F(Text, DrawnWithoutAntialiasingAndWithinItsCell) {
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

TEST_F(Text, OpaqueBrushFillsTheTextCell) {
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

TEST_F(Text, TextAtTheEdgesAndBrokenBytesIsSafe) {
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

// A run may wait for the fonts before any text has started loading them (a
// host that ends early); text drawn afterwards still waits for the loading
// it starts, and the process ends cleanly with the loader joined.
TEST_F(Text, WaitingBeforeTheFontsStartedStillWaitsForThemLater) {
    plat::waitForFonts();
    Picture p = canvas(200, 40, "ＭＳ Ｐゴシック", -16);
    EXPECT_GT(p.textWidth(cp932("あいう")), 0);
    plat::waitForFonts();
}
