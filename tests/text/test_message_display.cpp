// How a message looks in the text window: the darkened backdrop, the line
// breaks measured with the real font, the indicator's place, the composite
// reuse, and closing the window.
#include "tests/text/TextFixture.h"
#include "text/MessageParts.h"

namespace texttest {
namespace {

TEST(Darkening, IsTheLargestIntegerStrictlyBelowThreeFifths) {
    const std::pair<int, int> cases[] = {{255, 152}, {100, 59}, {10, 5}, {5, 2}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {6, 3}, {254, 152}};
    for (auto [b, want] : cases) EXPECT_EQ(darkenedByte(static_cast<uint8_t>(b)), want) << "b = " << b;
    for (int b = 1; b < 256; ++b) {
        const int d = darkenedByte(static_cast<uint8_t>(b));
        EXPECT_LT(5 * d, 3 * b);
        EXPECT_GE(5 * (d + 1), 3 * b);
    }
}

using MessageDisplay = TextTest;

TEST_F(MessageDisplay, DarkensTheBackgroundInsideAnEightPixelMargin) {
    // Four colour bands across the window; each channel value is one of the
    // stated examples.
    const Colour bands[] = {rgb(255, 100, 10), rgb(5, 0, 255), rgb(100, 10, 5), rgb(1, 2, 3)};
    const Colour darkened[] = {rgb(152, 59, 5), rgb(2, 0, 152), rgb(59, 5, 2), rgb(0, 1, 1)};
    for (int i = 0; i < 4; ++i) {
        e->backBuffer.brushColour = bands[i];
        e->backBuffer.fillRect({200 * i, 0, 200 * (i + 1), 600});
    }
    const Picture before = e->backBuffer;
    show("");

    const int top = kWindowY, bottom = kWindowY + kWindowH, left = kWindowX, right = kWindowX + kWindowW;
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 800; ++x) {
            const Colour original = before.pixel(x, y);
            const bool inWindow = x >= left && x < right && y >= top && y < bottom;
            const bool onBorder = inWindow && (x < left + 4 || x >= right - 4 || y < top + 4 || y >= bottom - 4);
            const bool darkArea = x >= left + 8 && x < right - 8 && y >= top + 8 && y < bottom - 8;
            Colour want = original;
            if (onBorder) want = kFrameColour;
            else if (darkArea) want = darkened[x / 200];
            ASSERT_EQ(e->backBuffer.pixel(x, y), want) << "at " << x << "," << y;
        }
    }
    // The window is copied to the screen too, and the background under it is kept.
    EXPECT_EQ(screen().pixel(left + 20, top + 20), darkened[0]);
    EXPECT_EQ(e->textWindowUnder.pixel(20, 20), before.pixel(left + 20, top + 20));
    EXPECT_TRUE(e->textWindowShown);
    EXPECT_TRUE(e->textWindowCached);
}

TEST_F(MessageDisplay, TwelveFullWidthCharactersFillOneLineFromTheLeadBytes) {
    fillBackground(rgb(40, 80, 120));
    const std::string text = "今日はいい天気ですね、本";  // 12 characters, 24 bytes
    ASSERT_EQ(plat::cp932(text).size(), 24u);
    ASSERT_LT(width(text), 632);
    show(text);
    expectLines({text});
    EXPECT_GT(whiteInLine(0), 50);
    EXPECT_EQ(whiteInLine(1), 0);
    EXPECT_EQ(e->cursorX, kWindowX + 24 + width(text));
    EXPECT_EQ(e->cursorY, kWindowY + 24);
}

TEST_F(MessageDisplay, AMarkAfterAFullLineJoinsItAnyOtherCharacterStartsTheNextLine) {
    fillBackground(rgb(40, 80, 120));
    const int k = charsToFill("あ");
    ASSERT_GT(k, 12);
    const std::string full = repeat("あ", k);
    struct Case {
        std::string next;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"。いう", {full + "。", "いう"}},
        {"、いう", {full + "、", "いう"}},
        {"いう", {full, "いう"}},
        {"「いう", {full, "「いう"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        show(full + c.next);
        expectLines(c.lines);
        EXPECT_EQ(e->cursorX, kWindowX + 24 + width(c.lines.back()));
        EXPECT_EQ(e->cursorY, kWindowY + 49);
    }
    // A line one character short of the limit takes the next character, mark or not.
    ASSERT_LT(width(repeat("あ", k - 1)), 632);
    show(repeat("あ", k - 1) + "い。");
    expectLines({repeat("あ", k - 1) + "い。"});
}

TEST_F(MessageDisplay, FourLinesShowThreeWithTheIndicatorAfterTheThird) {
    fillBackground(rgb(40, 80, 120));
    const int k = charsToFill("あ");
    const std::string line = repeat("あ", k);
    show(line + line + line + "いうえ");
    expectLines({line, line, line});
    EXPECT_EQ(whiteInLine(3), 0);
    // The third line is full: wider than the limit puts the indicator at the
    // start of the line below; exactly at the limit it stays after the text.
    if (width(line) > 632) {
        EXPECT_EQ(e->cursorX, kWindowX + 24);
        EXPECT_EQ(e->cursorY, kWindowY + 99);
    } else {
        EXPECT_EQ(e->cursorX, kWindowX + 24 + width(line));
        EXPECT_EQ(e->cursorY, kWindowY + 74);
    }

    // A short third line: the indicator follows its text.
    show(line + line + "いうえ");
    expectLines({line, line, "いうえ"});
    EXPECT_EQ(e->cursorX, kWindowX + 24 + width("いうえ"));
    EXPECT_EQ(e->cursorY, kWindowY + 74);
}

TEST_F(MessageDisplay, ALineWiderThanTheLimitSendsTheIndicatorToTheNextLine) {
    fillBackground(rgb(40, 80, 120));
    const int k = charsToFill("あ");
    const std::string text = repeat("あ", k) + "。";
    ASSERT_GT(width(text), 632);
    show(text);
    expectLines({text});
    EXPECT_EQ(e->cursorX, kWindowX + 24);
    EXPECT_EQ(e->cursorY, kWindowY + 49);

    // Blinking shows the indicator there.
    e->cursorPicture = solid(20, 20, rgb(0x40, 0x02, 0x01));
    cursorBlink(*e);
    const Colour under = e->backBuffer.pixel(kWindowX + 30, kWindowY + 55);
    EXPECT_EQ(screen().pixel(kWindowX + 30, kWindowY + 55), under | rgb(0x40, 0x02, 0x01));
}

TEST_F(MessageDisplay, AnEmptyMessagePutsTheIndicatorAtTheFirstLine) {
    fillBackground(rgb(40, 80, 120));
    show("");
    EXPECT_EQ(whiteInLine(0), 0);
    EXPECT_EQ(e->cursorX, kWindowX + 24);
    EXPECT_EQ(e->cursorY, kWindowY + 24);
}

TEST_F(MessageDisplay, OddSingleByteTextNeverCutsACharacterInTwo) {
    fillBackground(rgb(40, 80, 120));
    // One ASCII letter puts every later character out of step with the byte pairs.
    const int k = charsToFill("あ");
    const std::string text = "A" + repeat("あ", 2 * k);
    show(text);
    // The line grows by byte pairs, so its width is measured with a cut
    // character at its end; once full, the cut character moves whole to the
    // next line, and from there on the pairs are in step again.
    int j = 11;  // the first 24 bytes: "A", 11 characters and a lead byte
    while (e->textWindowCanvas.textWidth(plat::cp932("A" + repeat("あ", j)) + "\x82") < 632) ++j;
    const int left = 2 * k - j;
    std::vector<std::string> lines{"A" + repeat("あ", j), repeat("あ", std::min(k, left))};
    if (left > k) lines.push_back(repeat("あ", left - k));
    expectLines(lines);
}

TEST_F(MessageDisplay, MalformedTextStaysInBounds) {
    fillBackground(rgb(40, 80, 120));
    const std::string cases[] = {
        std::string("\x82"),                                  // a lone lead byte
        plat::cp932("あいう") + "\x82",                         // cut at the end
        std::string(299, 'x'),                                 // the longest token, all single-byte
        std::string(299, '\x82'),                              // all lead bytes
        plat::cp932(repeat("あ", 149)) + "\x81",               // 299 bytes ending in a lead byte
    };
    for (const std::string& text : cases) {
        displayMessage(*e, text);
        EXPECT_GE(e->cursorX, kWindowX + 24);
        EXPECT_LE(e->cursorY, kWindowY + 99);
    }
}

TEST_F(MessageDisplay, TheCompositeIsBuiltOncePerBackground) {
    fillBackground(rgb(200, 100, 50));
    const int px = kWindowX + 300, py = kWindowY + 120;  // below the text lines
    show("一つ目");
    const Colour once = rgb(darkenedByte(200), darkenedByte(100), darkenedByte(50));
    EXPECT_EQ(e->backBuffer.pixel(px, py), once);

    // The second message reuses the saved backdrop: not darkened again.
    show("二つ目");
    EXPECT_EQ(e->backBuffer.pixel(px, py), once);
    expectLines({"二つ目"});

    // After 1990 (the cache cleared, the window still shown) the backdrop is
    // rebuilt from the screen, old window included.
    e->textWindowCached = false;
    show("三つ目");
    const Colour twice = rgb(darkenedByte(darkenedByte(200)), darkenedByte(darkenedByte(100)),
                             darkenedByte(darkenedByte(50)));
    EXPECT_EQ(e->backBuffer.pixel(px, py), twice);

    // A new background: the window is closed first, then the cache cleared.
    closeTextWindow(*e);
    fillBackground(rgb(10, 255, 5));
    e->textWindowCached = false;
    show("四つ目");
    EXPECT_EQ(e->backBuffer.pixel(px, py), rgb(5, 152, 2));
    EXPECT_EQ(e->textWindowUnder.pixel(px - kWindowX, py - kWindowY), rgb(10, 255, 5));
}

TEST_F(MessageDisplay, ClosingRestoresTheBackgroundAndStopsTheWait) {
    fillBackground(rgb(70, 70, 70));
    const Picture before = e->backBuffer;
    show("閉じる前");
    EXPECT_TRUE(e->blinkTimer->enabled());
    EXPECT_TRUE(e->cursorPhase);
    ASSERT_TRUE(cmdCloseTextWindow(*e));
    EXPECT_FALSE(e->blinkTimer->enabled());
    EXPECT_FALSE(e->textWindowShown);
    EXPECT_EQ(e->waitMs, 0);
    for (int y = kWindowY; y < kWindowY + kWindowH; y += 7)
        for (int x = kWindowX; x < kWindowX + kWindowW; x += 5) {
            ASSERT_EQ(e->backBuffer.pixel(x, y), before.pixel(x, y));
            ASSERT_EQ(screen().pixel(x, y), before.pixel(x, y));
        }
}

TEST_F(MessageDisplay, Command1470WithTheWindowHiddenOnlyStopsTheBlinkTimer) {
    fillBackground(rgb(70, 70, 70));
    e->textWindowUnder = solid(kWindowW, kWindowH, rgb(1, 2, 3));
    e->blinkTimer->setEnabled(true);
    e->waitMs = 1000;
    ASSERT_TRUE(cmdCloseTextWindow(*e));
    EXPECT_FALSE(e->blinkTimer->enabled());
    EXPECT_EQ(e->waitMs, 1000);
    EXPECT_EQ(e->backBuffer.pixel(kWindowX + 10, kWindowY + 10), rgb(70, 70, 70));
}

TEST_F(MessageDisplay, TheIndicatorIsOrredOntoTheWindowOnlyAndTakenAwayAgain) {
    fillBackground(rgb(0x10, 0x20, 0x30));
    show("あ");
    const int x = e->cursorX, y = e->cursorY;
    Picture indicator = solid(20, 20, rgb(0x80, 0x01, 0x00));
    indicator.setPixel(0, 0, plat::clBlack);  // black leaves the screen as it is
    e->cursorPicture = indicator;
    const Picture screenBefore = screen();
    const Picture backBefore = e->backBuffer;

    cursorBlink(*e);  // shows it
    EXPECT_FALSE(e->cursorPhase);
    EXPECT_EQ(screen().pixel(x, y), screenBefore.pixel(x, y));
    EXPECT_EQ(screen().pixel(x + 5, y + 5), screenBefore.pixel(x + 5, y + 5) | rgb(0x80, 0x01, 0x00));
    EXPECT_EQ(screen().pixel(x + 20, y + 5), screenBefore.pixel(x + 20, y + 5));
    EXPECT_EQ(screen().copyMode, plat::CopyMode::SrcCopy);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(e->backBuffer.pixel(x + i, y + i), backBefore.pixel(x + i, y + i));

    cursorBlink(*e);  // takes it away
    EXPECT_TRUE(e->cursorPhase);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(screen().pixel(x + i, y + i), screenBefore.pixel(x + i, y + i));
}

TEST_F(MessageDisplay, TheBlinkTimerShowsTheIndicatorEveryOtherHalfSecond) {
    fillBackground(rgb(0x10, 0x20, 0x30));
    e->pointerTimer->setEnabled(false);
    e->cursorPicture = solid(20, 20, rgb(0x80, 0x80, 0x80));
    show("あ");
    const int x = e->cursorX + 5, y = e->cursorY + 5;
    const Colour plain = screen().pixel(x, y);
    const Colour lit = plain | rgb(0x80, 0x80, 0x80);
    auto pumpUntil = [&](uint32_t t) {
        host.waitUntil(t);
        plat::Msg m;
        while (host.peekMessage(m, 0, 0, 0, plat::PM_REMOVE)) host.dispatchMessage(m);
    };
    const uint32_t t0 = host.tickCount();
    pumpUntil(t0 + 499);
    EXPECT_EQ(screen().pixel(x, y), plain);
    pumpUntil(t0 + 500);
    EXPECT_EQ(screen().pixel(x, y), lit);
    pumpUntil(t0 + 999);
    EXPECT_EQ(screen().pixel(x, y), lit);
    pumpUntil(t0 + 1000);
    EXPECT_EQ(screen().pixel(x, y), plain);
    pumpUntil(t0 + 1500);
    EXPECT_EQ(screen().pixel(x, y), lit);
}

}  // namespace
}  // namespace texttest
