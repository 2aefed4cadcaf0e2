// Commands 984, 988, 1470 and 1990 as the interpreter runs them.
#include "tests/text/TextFixture.h"
#include "text/MessageParts.h"

namespace texttest {
namespace {

class MessageCommands : public TextTest {
protected:
    MessageCommands() {
        fillBackground(rgb(200, 100, 50));
        // Keeps this timer from firing while a test's wait pumps messages.
        e->pointerTimer->setEnabled(false);
    }
    // A pixel of the window below the text lines: only the backdrop.
    Colour backdrop() { return e->backBuffer.pixel(kWindowX + 300, kWindowY + 120); }
    std::vector<uint32_t> messageTimes() {
        std::vector<uint32_t> t;
        // The 4 skips the key's own characters, quotes and colon included; stoul then stops at the
        // first character that is not a digit.
        for (const std::string& line : traceLines("message")) t.push_back(std::stoul(line.substr(line.find("\"t\":") + 4)));
        return t;
    }
};

TEST_F(MessageCommands, TextWaitsForAClickWithTheIndicatorArmed) {
    const ScriptPos start = load("こんにちは;次");
    runScript(*e);
    EXPECT_EQ(messages(), std::vector<std::string>{"こんにちは"});
    // The position is already past the separator, so the next run starts at 次.
    EXPECT_EQ(e->execState.scriptPos, start + plat::cp932("こんにちは;").size());
    EXPECT_TRUE(e->blinkTimer->enabled());
    // True means the next blink will show the indicator; it is still hidden now.
    EXPECT_TRUE(e->cursorPhase);
    EXPECT_EQ(e->inputMode, 0);
    EXPECT_EQ(e->prevInputMode, 4);  // what the run loop had set
    EXPECT_TRUE(e->textWindowShown);
}

TEST_F(MessageCommands, Command988DoesNotWait) {
    // The second message has no 988 before it, so the run stops there and the third is not
    // reached.
    const ScriptPos start = load("988;一行目;二行目;三行目");
    runScript(*e);
    EXPECT_EQ(messages(), (std::vector<std::string>{"一行目", "二行目"}));
    const std::vector<uint32_t> t = messageTimes();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], t[1]);
    EXPECT_EQ(e->execState.scriptPos, start + plat::cp932("988;一行目;二行目;").size());
}

TEST_F(MessageCommands, After988TheIndicatorBlinksWhileTheScriptGoesOn) {
    // The 600 ms wait covers the blink at 500 ms but not the one at 1000, so the phase has flipped
    // exactly once.
    load("988;待つ間;9114;600;21470");
    runScript(*e);
    ASSERT_EQ(messages(), std::vector<std::string>{"待つ間"});
    // The wait pumped messages for 600 ms: the blink timer has shown the indicator.
    EXPECT_FALSE(e->cursorPhase);
    EXPECT_TRUE(e->textWindowShown);
}

TEST_F(MessageCommands, Command1990MakesTheNextMessageRebuildTheBackdrop) {
    // Darkening gives the largest integer strictly below three fifths: 200, 100, 50 become 119,
    // 59, 29, and a second pass makes them 71, 35, 17.
    const Colour once = rgb(darkenedByte(200), darkenedByte(100), darkenedByte(50));
    const Colour twice = rgb(darkenedByte(darkenedByte(200)), darkenedByte(darkenedByte(100)), darkenedByte(darkenedByte(50)));
    load("一つ目;二つ目;1990;三つ目");
    runScript(*e);
    EXPECT_EQ(backdrop(), once);
    runScript(*e);
    EXPECT_EQ(backdrop(), once);  // reused
    runScript(*e);
    EXPECT_EQ(messages(), (std::vector<std::string>{"一つ目", "二つ目", "三つ目"}));
    EXPECT_EQ(backdrop(), twice);  // rebuilt over the old window
}

TEST_F(MessageCommands, Command1470ClosesTheWindowAndTheScriptGoesOn) {
    load("一つ目;1470;21470");
    runScript(*e);
    ASSERT_TRUE(e->textWindowShown);
    // The first run stopped at the message; this one goes on from there and executes 1470.
    runScript(*e);
    EXPECT_FALSE(e->textWindowShown);
    EXPECT_EQ(backdrop(), rgb(200, 100, 50));
    // Closing must restore the screen as well as the back buffer.
    EXPECT_EQ(screen().pixel(kWindowX + 300, kWindowY + 120), rgb(200, 100, 50));
}

}  // namespace
}  // namespace texttest
