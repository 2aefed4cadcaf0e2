// The text window's buttons end to end: they light up under the pointer and
// go out when it leaves, hide the window, go back to the title and switch to
// full screen; a button with action 14 runs its section.
#include "tests/region/RegionGame.h"

namespace {

constexpr uint32_t kTextFrame = 0x203060;
// The standard start-up buttons: "textwindowFF" (hide) at 666, "textwindowmenu"
// (back to title) at 690, "screenmode" (full screen) at 714; y 555, 24 x 20.
constexpr uint32_t kHideOn = 0x4040FF, kHideOff = 0x202080;

const std::string kStory = "7115;START\n[147]BREAKID\nタイトル\n3230\n[147]START\n最初\n次\n";

TEST(PointerActions, TheHideButtonLightsUpGoesOutAndHidesTheWindowUntilTheNextClick) {
    const rt::Run run = rt::play(kStory,
                                 "shot normal.png\nmove 670 560\nwait 100\nshot lit.png\nmove 600 560\nwait 100\n"
                                 "shot out.png\nclick 670 560\nshot hidden.png\nclick 400 100\nshot again.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(mt::pixelAt(run.shot("normal.png"), 670, 560), kHideOff);
    EXPECT_EQ(mt::pixelAt(run.shot("lit.png"), 670, 560), kHideOn);
    EXPECT_EQ(mt::pixelAt(run.shot("out.png"), 670, 560), kHideOff);
    const QImage hidden = run.shot("hidden.png");
    EXPECT_EQ(mt::pixelAt(hidden, 52, 448), 0u);
    EXPECT_EQ(mt::pixelAt(hidden, 670, 560), 0u);
    // The next click shows the same message again, with its window.
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"最初", "最初"}));
    EXPECT_EQ(mt::pixelAt(run.shot("again.png"), 52, 448), kTextFrame);
}

TEST(PointerActions, BackToTitleAsksFirst) {
    struct Case {
        const char* answer;
        std::vector<std::string> messages;
    };
    const Case cases[] = {{"yes", {"最初", "タイトル"}}, {"no", {"最初", "次"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const rt::Run run = rt::play(kStory, std::string("click 700 560\nanswer ") + c.answer + "\nclick 400 100\n");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        EXPECT_EQ(mt::boxLines(run), (std::vector<mt::BoxLine>{{"Message", "タイトル画面に戻ります?", c.answer}}));
        EXPECT_EQ(rt::messages(run), c.messages);
    }
}

TEST(PointerActions, TheScreenModeButtonSwitchesFullScreenBothWays) {
    const rt::Run run = rt::play("最初\n次\n", "click 720 560\nclick 720 560\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    std::vector<bool> switches;
    for (const QJsonObject& o : run.events("fullscreen")) switches.push_back(o["on"].toBool());
    EXPECT_EQ(switches, (std::vector<bool>{true, false}));
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"最初"}));
}

TEST(PointerActions, ClickAndSpaceOnAButtonRunItsSectionInEitherInputMode) {
    // Mode 1: a message waits; mode 2: a menu without options waits. The
    // section returns to the story, whose next message waits in mode 1.
    for (const char* wait : {"待つ", "2842;none;1"}) {
        SCOPED_TRACE(wait);
        const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                         "4071;b;g;300;200;on.bmp;off.bmp;-1;-1;14;CLK;1\n" + wait +
                                         "\n終わり\n3230\n[147]CLK\n988;押した\n1470\n411\n",
                                     "click 310 210\nmove 312 212\nwait 100\nkey space\n");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        std::vector<std::string> expected = {"押した", "終わり", "押した"};
        if (std::string(wait) == "待つ") expected.insert(expected.begin(), "待つ");
        EXPECT_EQ(rt::messages(run), expected);
    }
}

TEST(PointerActions, AViewerButtonOpensThePictureItsScriptNamed) {
    mt::Members members = rt::regionPictures();
    members["picture.bmp"] = mt::makeSolidBmp(40, 30, 0x336699);
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                     "4071;b;g;300;200;on.bmp;off.bmp;-1;-1;15;picture.bmp;1\n2842;none;1\n",
                                 "click 310 210\n", members);
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto lines = run.events("viewer");
    ASSERT_EQ(lines.size(), 1u) << run.traceText();
    EXPECT_EQ(lines[0]["path"].toString().toStdString(), "picture.bmp");
}

TEST(PointerActions, AfterTheViewerWasActiveTheClickThatActivatesTheWindowActsOnItsButton) {
    // The viewer opens and takes the activation, so the main window forgets
    // its hover. The click on the button activates the main window again and
    // runs the button's section, not the story's next step.
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(std::string(rt::kPaintBackground) +
                                   "4071;b;g;300;200;on.bmp;off.bmp;-1;-1;14;CLK;1\n"
                                   "4451,pic.bmp\n待つ\n終わり\n3230\n[147]CLK\n988;押した\n1470\n411\n",
                               rt::regionPictures()));
    game.writeLoose("pic.bmp", mt::makeSolidBmp(40, 30, 0x336699));
    const mt::HeadlessRun run = mt::runHeadless(game, "move 310 210\nwait 100\nclick 310 210\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    ASSERT_EQ(run.events("viewer").size(), 1u) << run.traceText();
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"待つ", "押した", "終わり"}));
}

}  // namespace
