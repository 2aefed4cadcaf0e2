// The text window end to end: a game folder made with the project's tools,
// played headless with a replay; the trace and the screenshots are checked.
#include "platform/files/Codepage.h"
#include "platform/pixels/Picture.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

constexpr int kX = 52, kY = 448;     // the window's place
// Red 32, green 48, blue 96: the same border colour the text fixture uses.
constexpr uint32_t kFrame = 0x203060;  // the standard frame's border
constexpr uint32_t kIndicator = 0xFFE040;

// Widths in the message font, measured here exactly as the player measures.
int textWidth(const std::string& utf8) {
    // Nothing is drawn here; the picture only carries the font. Name and height must be the
    // message font's, or each x position derived from the width would be off.
    plat::Picture p;
    p.font.name = plat::cp932("ＭＳ Ｐゴシック");
    p.font.height = 22;
    return p.textWidth(plat::cp932(utf8));
}

std::vector<std::string> messageTexts(const mt::HeadlessRun& run) {
    std::vector<std::string> out;
    for (const QJsonObject& o : run.events("message")) out.push_back(o["text"].toString().toStdString());
    return out;
}

// The right and bottom edges are not counted, so rectangles that touch share no pixel.
int whiteIn(const QImage& shot, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (mt::pixelAt(shot, x, y) == 0xFFFFFF) ++n;
    return n;
}

TEST(TextWindowEndToEnd, AMessageIsLegibleAndTheIndicatorBlinksAfterIt) {
    mt::GameFolder game;
    const std::string text = "吾輩は猫である。名前はまだ無い。";
    ASSERT_TRUE(game.writeGame(text + "\n次の文\n"));
    // The blink changes every 500 ms, so the three shots catch the indicator before its first
    // showing, lit, and hidden again. The click then brings up the second message, which the check
    // of the texts relies on.
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "shot shown.png\n"
                                                "wait 500\n"
                                                "shot lit.png\n"
                                                "wait 500\n"
                                                "shot dark.png\n"
                                                "click 400 200\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(messageTexts(run), (std::vector<std::string>{text, "次の文"}));

    const QImage shown = run.shot("shown.png");
    ASSERT_FALSE(shown.isNull()) << mt::describe(run);
    EXPECT_EQ(mt::pixelAt(shown, kX, kY), kFrame);
    // The frame is 696 x 140, so 695 and 139 are its last column and row.
    EXPECT_EQ(mt::pixelAt(shown, kX + 695, kY + 139), kFrame);
    // Written twice, one pixel apart, in white, on the first line only.
    const int w = textWidth(text);
    // The line slot is 25 pixels high, from 24 to 49. The second copy of the text starts at 25, so
    // the white may reach one pixel past the measured width.
    EXPECT_GT(whiteIn(shown, kX + 24, kY + 24, kX + 25 + w, kY + 49), 200);
    EXPECT_EQ(whiteIn(shown, kX + 26 + w, kY + 24, kX + 688, kY + 49), 0);
    EXPECT_EQ(whiteIn(shown, kX + 8, kY + 49, kX + 688, kY + 132), 0);
    // Without antialiasing every text pixel is pure white or untouched.
    for (int y = kY + 24; y < kY + 49; ++y)
        for (int x = kX + 24; x < kX + 26 + w; ++x) {
            // The background is black, and darkening leaves 0 at 0, so an untouched pixel reads 0.
            const uint32_t p = mt::pixelAt(shown, x, y);
            ASSERT_TRUE(p == 0xFFFFFF || p == 0) << std::hex << p << " at " << std::dec << x << "," << y;
        }

    // The indicator at (52 + 24 + width, 448 + 24), ORed onto the screen.
    const int cx = kX + 24 + w, cy = kY + 24;
    const QImage lit = run.shot("lit.png"), dark = run.shot("dark.png");
    EXPECT_EQ(mt::pixelAt(shown, cx + 10, cy + 10), 0u);
    EXPECT_EQ(mt::pixelAt(lit, cx, cy), kIndicator);
    EXPECT_EQ(mt::pixelAt(lit, cx + 19, cy + 19), kIndicator);
    // The indicator is 20 pixels wide: offset 19 is its last column and 20 the first one outside.
    EXPECT_EQ(mt::pixelAt(lit, cx + 20, cy + 10), 0u);
    // The column left of the indicator can hold the end of the text, so it is compared with the
    // earlier shot and not with black.
    EXPECT_EQ(mt::pixelAt(lit, cx - 1, cy + 10), mt::pixelAt(shown, cx - 1, cy + 10));
    EXPECT_EQ(mt::pixelAt(dark, cx + 10, cy + 10), 0u);
}

// The loop stops at the first width of 632 or more, a full line. The full stop still joins that
// line, which makes it wider than the limit, and the indicator moves to the start of the next
// slot, at 24 + 25 = 49.
TEST(TextWindowEndToEnd, TheIndicatorGoesBelowALineWiderThanTheLimit) {
    std::string full;
    while (textWidth(full) < 632) full += "あ";
    const std::string text = full + "。";
    // Must be strictly wider: at exactly 632 the indicator would stay after the text.
    ASSERT_GT(textWidth(text), 632);
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(text + "\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "wait 500\nshot lit.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const QImage lit = run.shot("lit.png");
    EXPECT_EQ(mt::pixelAt(lit, kX + 24, kY + 49), kIndicator);
    // The far corner of the indicator: 24 + 19 = 43 and 49 + 19 = 68.
    EXPECT_EQ(mt::pixelAt(lit, kX + 43, kY + 68), kIndicator);
    EXPECT_EQ(mt::pixelAt(lit, kX + 23, kY + 60), 0u);
}

TEST(TextWindowEndToEnd, TheButtonsComeWithTheWindowAndLightUpUnderThePointer) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("一つ目\n二つ目\n"));
    // The steps depend on each other: the hover shot needs the pointer still on the middle button,
    // and the last click needs the window already hidden, since it then shows the window again and
    // does not advance the script.
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "shot shown.png\n"
                                                "move 700 560\n"
                                                "wait 100\n"
                                                "shot hover.png\n"
                                                "click 670 560\n"  // textwindowFF: hide the window
                                                "shot hidden.png\n"
                                                "click 400 100\n"  // shows the same message again
                                                "shot again.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto& colours = mt::buttonColours();
    const QImage shown = run.shot("shown.png");
    EXPECT_EQ(mt::pixelAt(shown, 670, 560), colours.at("textwindow_b2_off.bmp"));
    EXPECT_EQ(mt::pixelAt(shown, 694, 560), colours.at("textwindow_b1_off.bmp"));
    EXPECT_EQ(mt::pixelAt(shown, 718, 560), colours.at("textwindow_b3_off.bmp"));
    const QImage hover = run.shot("hover.png");
    // 700 lies on the same button as 694 above; the neighbour at 670 must stay unlit.
    EXPECT_EQ(mt::pixelAt(hover, 700, 560), colours.at("textwindow_b1_on.bmp"));
    EXPECT_EQ(mt::pixelAt(hover, 670, 560), colours.at("textwindow_b2_off.bmp"));
    const QImage hidden = run.shot("hidden.png");
    EXPECT_EQ(mt::pixelAt(hidden, kX, kY), 0u);
    EXPECT_EQ(mt::pixelAt(hidden, 670, 560), 0u);
    // The first text comes twice and the second not at all, so neither click moved the script on.
    EXPECT_EQ(messageTexts(run), (std::vector<std::string>{"一つ目", "一つ目"}));
    EXPECT_EQ(mt::pixelAt(run.shot("again.png"), kX, kY), kFrame);
}

TEST(TextWindowEndToEnd, NamesAreFilledInAsTheScriptSetsThem) {
    mt::GameFolder game;
    // 6990 sets the name and 6991 the nickname. The new name itself holds ％２, which is replaced
    // after ％１, so 花子％２ comes out as 花子ハナ.
    ASSERT_TRUE(game.writeGame("％１と％２、％３\n"
                               "6990\n花子％２\n"
                               "6991\nハナ\n"
                               "％１と％１\n"
                               "988\n続けて％２\n"
                               "終わり\n"));
    // The first click leaves the opening message; the second leaves the one after the name changes
    // and brings up both remaining messages.
    const mt::HeadlessRun run = mt::runHeadless(game, "click 400 100\nclick 400 100\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(messageTexts(run), (std::vector<std::string>{"雪斗とユキ、ゆきと", "花子ハナと花子ハナ", "続けてハナ", "終わり"}));
    // 988 does not wait: the message after it comes at the same time.
    const auto events = run.events("message");
    // Stops the test here on a wrong count, since the next line indexes up to 3.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2]["t"].toInt(), events[3]["t"].toInt());
}

}  // namespace
