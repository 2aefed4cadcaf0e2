// Hover scripts that run inside one another: while a hover script's message
// appears the pointer step goes on, and a row entered then starts its own
// hover script inside the first. One that makes its own row count as entered
// again (hides and shows its group) would start itself once a step without
// end. The nesting is bounded; the game goes on.
#include "tests/region/RegionGame.h"

#include <algorithm>

namespace {

const std::string kBoundMessage = "hover scripts run 32 deep inside one another; further ones are not started";

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A hover script that hides its own group and shows it again, then waits:
// each pointer step finds its row entered anew.
const std::string kRunaway = "4071;btn;grp;100;100;textwindow_b1_on.bmp;textwindow_b1_off.bmp;-1;-1;0;1\n"
                             "4073;btn;0;HOVER;0\n7115;MAIN\n"
                             "[147]HOVER\n31651;grp\n1515;grp\nホバー\n411\n"
                             "[147]MAIN\nここで待つ\n3230\n";

TEST(HoverNesting, AHoverScriptThatShowsItsOwnGroupAgainIsBoundedAndTheGameGoesOn) {
    const rt::Run run = rt::play(kRunaway, "move 110 110\nwait 300\nclick 400 420\n");
    // The click ends the innermost hover script's wait; each return then
    // leads out to the story, which ends with 3230.
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto exits = run.events("exit");
    ASSERT_EQ(exits.size(), 1u) << run.traceText();
    EXPECT_EQ(exits[0]["status"].toInt(), 0);
    EXPECT_EQ(occurrences(run.output, kBoundMessage), 1u) << run.output;
    const std::vector<std::string> shown = rt::messages(run);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "ここで待つ");
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "ホバー"), 32);
}

TEST(HoverNesting, TheBoundIsToldOnceThoughThePointerEntersAgain) {
    // Each entry starts the script inside itself until the bound refuses it;
    // then the messages finish appearing and the scripts wait one after the
    // other. The pointer leaves the button and enters it again, twice: each
    // entry meets the bound, and standard error tells it once.
    const rt::Run run = rt::play(kRunaway, "move 110 110\nwait 300\nmove 400 420\nwait 100\nmove 110 110\nwait 100\n"
                                           "move 400 420\nwait 100\nmove 110 110\nwait 100\nclick 400 420\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(occurrences(run.output, kBoundMessage), 1u) << run.output;
    const std::vector<std::string> shown = rt::messages(run);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "ホバー"), 3 * 32);
}

TEST(HoverNesting, AHoverScriptRunsWhileAnotherWaitsAndBothReturn) {
    // A's hover script waits on its message; meanwhile the pointer enters B,
    // whose hover script runs. A click ends B's wait; its return leads on to
    // where A's script waited, whose return leads back to the story.
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                     "4071;a;ga;100;100;on.bmp;off.bmp;-1;-1;0;1\n"
                                     "4071;b;gb;300;100;on2.bmp;off2.bmp;-1;-1;0;1\n"
                                     "4073;a;0;HA;0\n4073;b;0;HB;0\n"
                                     "物語\n終わり\n3230\n"
                                     "[147]HA\nひだり\n1470\n411\n"
                                     "[147]HB\nみぎ\n1470\n411\n",
                                 "move 110 110\nwait 100\nmove 310 110\nwait 100\nclick 310 110\nclick 600 400\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"物語", "ひだり", "みぎ", "終わり"}));
    EXPECT_EQ(run.output.find(kBoundMessage), std::string::npos) << run.output;
}

}  // namespace
