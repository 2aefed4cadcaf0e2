// The region commands end to end: picture buttons and script regions defined,
// shown, hidden, disabled, deleted and bound by the script, checked by
// clicking at their edges and by the pixels they leave on the screen.
#include "tests/region/RegionGame.h"

#include <set>

namespace {

using rt::bgColour;
using rt::kOff;
using rt::kOff2;
using rt::kOn;
using rt::kOn2;

// A loop that waits in input mode 2 (a menu with no options), so that only
// clicks on regions do something, and the click script CLK that says so.
const std::string kWaitForRegions =
    "[147]WAIT\n2842;none;1\n7115;WAIT\n"
    "[147]CLK\n988;当たり\n1470\n411\n";

struct HitCase {
    const char* hitSpec;
    std::vector<std::pair<int, int>> inside, outside;
};

TEST(RegionCommands, TheHitRectangleComesFromThePictureOrFromTheSpecAndIsInclusive) {
    const HitCase cases[] = {
        // 24 x 20 at (666, 555): (666, 555) to (689, 574).
        {"-1", {{666, 555}, {689, 574}, {666, 574}, {689, 555}}, {{665, 555}, {666, 554}, {690, 574}, {689, 575}}},
        // Offsets from the button's corner: (668, 558) to (676, 567).
        {"2;3;10;12", {{668, 558}, {676, 567}}, {{667, 558}, {668, 557}, {677, 567}, {676, 568}, {666, 555}}},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.hitSpec);
        const std::string script = std::string(rt::kPaintBackground) + "4071;b;g;666;555;on.bmp;off.bmp;" + c.hitSpec +
                                   ";-1;14;CLK;1\n" + kWaitForRegions;
        std::string replay;
        std::vector<std::string> expected;
        int n = 0;
        for (auto [x, y] : c.inside) {
            replay += rt::probe(x, y, n++);
            expected.push_back("当たり");
        }
        for (auto [x, y] : c.outside) {
            replay += rt::probe(x, y, n++);
            expected.push_back("");
        }
        const rt::Run run = rt::play(script, replay);
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        EXPECT_EQ(rt::messagesPerShot(run), expected);
        // Shown at once by the show flag, over the painted background.
        EXPECT_EQ(mt::pixelAt(run.shot("p0.png"), 680, 565), kOff);
        EXPECT_EQ(mt::pixelAt(run.shot("p0.png"), 665, 565), bgColour(665, 565));
    }
}

// The source column (or row) of bg.bmp a pixel was taken from.
int sourceColumn(uint32_t pixel) {
    for (int x = 0; x < 800; ++x)
        if ((bgColour(x, 0) & 0xFF0000) == (pixel & 0xFF0000)) return x;
    return -1;
}
int sourceRow(uint32_t pixel) {
    for (int y = 0; y < 600; ++y)
        if ((bgColour(0, y) & 0x00FF00) == (pixel & 0x00FF00)) return y;
    return -1;
}

TEST(RegionCommands, TheSavedBackgroundComesBackWhereTheSaveSpecSays) {
    // Shown at (100, 100), then hidden with 1404, which puts the saved
    // background back at the save area's corner.
    auto play = [](const char* saveSpec) {
        return rt::play(std::string(rt::kPaintBackground) + "4071;b;g;100;100;on.bmp;off.bmp;-1;" + saveSpec +
                            ";0;1\n表示\n1404;g\n隠した\n",
                        "shot shown.png\nclick 400 100\nshot hidden.png\n");
    };
    {
        SCOPED_TRACE("0 0 30 20: the area under the button, one to one");
        const rt::Run run = play("0;0;30;20");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        EXPECT_EQ(mt::pixelAt(run.shot("shown.png"), 110, 110), kOff);
        const QImage hidden = run.shot("hidden.png");
        for (int y = 100; y < 120; ++y)
            for (int x = 100; x < 130; ++x) ASSERT_EQ(mt::pixelAt(hidden, x, y), bgColour(x, y)) << x << "," << y;
    }
    {
        SCOPED_TRACE("5 5 30 20: 25 x 15 pixels stretched into 30 x 20, put back at (105, 105)");
        const rt::Run run = play("5;5;30;20");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        const QImage hidden = run.shot("hidden.png");
        std::vector<int> columns, rows;
        for (int x = 105; x < 135; ++x) columns.push_back(sourceColumn(mt::pixelAt(hidden, x, 110)));
        for (int y = 105; y < 125; ++y) rows.push_back(sourceRow(mt::pixelAt(hidden, 110, y)));
        EXPECT_EQ(columns.front(), 105);
        EXPECT_EQ(columns.back(), 129);
        EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
        EXPECT_EQ(std::set<int>(columns.begin(), columns.end()).size(), 25u);
        EXPECT_EQ(rows.front(), 105);
        EXPECT_EQ(rows.back(), 119);
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
        EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), 15u);
        // The button itself is gone where the stretched copy does not reach.
        EXPECT_EQ(mt::pixelAt(hidden, 102, 102), kOff);
    }
}

TEST(RegionCommands, ATargetIsAGroupFirstAndOnlyOtherwiseTheFirstRowOfTheName) {
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                             "4071;a;g1;100;100;on.bmp;off.bmp;-1;-1;0;0\n"
                                             "4071;b;g1;200;100;on.bmp;off.bmp;-1;-1;0;0\n"
                                             "4071;g1;other;300;100;on2.bmp;off2.bmp;-1;-1;0;0\n"
                                             "4071;s;ga;100;200;on.bmp;off.bmp;-1;-1;0;0\n"
                                             "4071;s;gb;200;200;on2.bmp;off2.bmp;-1;-1;0;0\n"
                                             "1515;g1\n1515;s\n見る\n",
                                         "shot s.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const QImage s = run.shot("s.png");
    EXPECT_EQ(mt::pixelAt(s, 110, 110), kOff);                 // group g1
    EXPECT_EQ(mt::pixelAt(s, 210, 110), kOff);                 // group g1
    EXPECT_EQ(mt::pixelAt(s, 310, 110), bgColour(310, 110));   // named g1: not shown
    EXPECT_EQ(mt::pixelAt(s, 110, 210), kOff);                 // the first row named s
    EXPECT_EQ(mt::pixelAt(s, 210, 210), bgColour(210, 210));   // the second: not shown
}

TEST(RegionCommands, FreedRowsStillMatchByNameUntil8010EmptiesIt) {
    // z is shown at (100, 100); w over the same place after z is freed; then
    // 8004 on z's name puts z's saved background back only if z still
    // answers to its name.
    struct Case {
        const char* freeing;
        uint32_t expected;
    };
    const Case cases[] = {{"8002;z", bgColour(110, 110)}, {"23188;z;0", bgColour(110, 110)}, {"8010;z", kOff2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeing);
        const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                                 "4071;z;gz;100;100;on.bmp;off.bmp;-1;-1;0;1\n"
                                                 "4071;w;gw;100;100;on2.bmp;off2.bmp;-1;-1;0;0\n" +
                                                 c.freeing + "\n見る\n1515;w\n8004;z\n1515;z\n4073;z;CLK;0;0\n見る\n",
                                             "shot freed.png\nclick 400 100\nshot after.png\n");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        // 8010 puts the background back itself; 8002 and 23188 without the
        // redraw flag leave the button on the screen.
        const bool removed = std::string(c.freeing).starts_with("8010");
        EXPECT_EQ(mt::pixelAt(run.shot("freed.png"), 110, 110), removed ? bgColour(110, 110) : kOff);
        EXPECT_EQ(mt::pixelAt(run.shot("after.png"), 110, 110), c.expected);
    }
}

TEST(RegionCommands, AFreedButtonTakesNoClicks) {
    const rt::Run run =
        rt::play(std::string(rt::kPaintBackground) + "4071;x;gx;100;100;on.bmp;off.bmp;-1;-1;14;CLK;1\n"
                     "4071;y;gy;200;100;on.bmp;off.bmp;-1;-1;14;CLK;1\n"
                     "4071;go;gg;400;100;on.bmp;off.bmp;-1;-1;14;GO;1\n8002;x\n23188;y;0\n" + kWaitForRegions +
                     "[147]GO\n8004;x\n8004;y\n終わり\n",
                 rt::probe(110, 110, 0) + rt::probe(210, 110, 1) + "click 410 110\nshot end.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messagesPerShot(run), (std::vector<std::string>{"", "", "終わり"}));
    EXPECT_EQ(mt::pixelAt(run.shot("p0.png"), 110, 110), kOff);
    EXPECT_EQ(mt::pixelAt(run.shot("p1.png"), 210, 110), kOff);
    EXPECT_EQ(mt::pixelAt(run.shot("end.png"), 110, 110), bgColour(110, 110));
    EXPECT_EQ(mt::pixelAt(run.shot("end.png"), 210, 110), bgColour(210, 110));
}

// The two looks of a choice line over a background colour.
uint32_t normalOf(uint32_t c) {
    auto six = [](uint32_t v) { return v == 0 ? 0 : (3 * v - 1) / 5; };
    return six(c >> 16) << 16 | six((c >> 8) & 0xFF) << 8 | (c & 0xFF) / 2;
}
uint32_t litOf(uint32_t c) { return ((c >> 16) / 2) << 16 | (c & 0xFFFF); }

TEST(RegionCommands, DisablingByGroupForgetsTheHoverAndByNameKeepsIt) {
    // The button doubles as a one-line menu; picking it puts the background
    // back, disables it and shows the menu again under the pointer. A row
    // that kept its hover mark counts as "still inside" and keeps its normal
    // look.
    const uint32_t bg = bgColour(300, 110);
    struct Case {
        const char* disable;
        uint32_t expected;
    };
    for (const Case& c : {Case{"31651;g", litOf(bg)}, Case{"31651;sel", normalOf(bg)}}) {
        SCOPED_TRACE(c.disable);
        const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                         "4071;sel;g;0;0;on.bmp;off.bmp;-1;-1;14;CLK;0\n2842;sel;1\n"
                                         "[147]CLK\n8004;sel\n" + c.disable + "\n2842;sel;1\n",
                                     "move 300 110\nwait 100\nshot before.png\nclick 300 110\nshot after.png\n");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        EXPECT_EQ(mt::pixelAt(run.shot("before.png"), 300, 110), litOf(bg));
        EXPECT_EQ(mt::pixelAt(run.shot("after.png"), 300, 110), c.expected);
        EXPECT_EQ(rt::choices(run).size(), 2u);
    }
}

TEST(RegionCommands, BindingWithZeroKeepsAPositionAndAHoverScriptRunsOncePerEntry) {
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                             "4071;b;g;300;200;on.bmp;off.bmp;-1;-1;0;1\n"
                                             "4073;b;CA;HV;0\n4073;b;CB;0;0\n" + kWaitForRegions +
                                             "[147]CA\n988;クリックA\n1470\n411\n"
                                             "[147]CB\n988;クリックB\n1470\n411\n"
                                             "[147]HV\n988;ホバー\n1470\n411\n",
                                         "move 310 210\nwait 300\nmove 315 215\nwait 100\nshot lit.png\n"
                                         "click 312 212\nclick 5 5\nclick 310 210\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"ホバー", "クリックB", "ホバー", "クリックB"}));
    // The highlight is drawn after the hover script, which closed its text
    // window again.
    EXPECT_EQ(mt::pixelAt(run.shot("lit.png"), 310, 210), kOn);
}

TEST(RegionCommands, OverlappingButtonsBothLightUpAndAClickActsOnTheHigherRow) {
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                             "4071;lo;g1;100;100;on.bmp;off.bmp;-1;-1;14;LO;1\n"
                                             "4071;hi;g2;110;105;on2.bmp;off2.bmp;-1;-1;14;HI;1\n" + kWaitForRegions +
                                             "[147]LO\n988;下\n1470\n411\n[147]HI\n988;上\n1470\n411\n",
                                         "move 115 110\nwait 100\nshot lit.png\nclick 115 110\nclick 5 5\nshot off.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"上"}));
    const QImage lit = run.shot("lit.png"), off = run.shot("off.png");
    EXPECT_EQ(mt::pixelAt(lit, 101, 101), kOn);
    EXPECT_EQ(mt::pixelAt(lit, 130, 120), kOn2);
    EXPECT_EQ(mt::pixelAt(lit, 115, 110), kOn2);
    EXPECT_EQ(mt::pixelAt(off, 101, 101), kOff);
    EXPECT_EQ(mt::pixelAt(off, 130, 120), kOff2);
}

TEST(RegionCommands, TheSeventyFirstScriptRegionTakesRowZeroAndAButtonIsRefused) {
    std::string script;
    for (int i = 0; i < 67; ++i) script += "8001;f;x\n411\n[8003]\n";  // rows 3 to 69
    script += "8001;last;最後\n選んだ\n411\n[8003]\n"
              "4071;full;g;100;100;on.bmp;off.bmp;-1;-1;0;1\n続き\n2842;last;1\n";
    const rt::Run run = rt::play(script, "shot s.png\nclick 400 100\nclick 300 110\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::choices(run), (std::vector<rt::ChoiceLine>{{"last", {0}}}));
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"続き", "選んだ"}));
    EXPECT_NE(run.output.find("button \"full\" not made: all 70 region rows are in use"), std::string::npos) << run.output;
    EXPECT_EQ(mt::pixelAt(run.shot("s.png"), 110, 110), 0u);  // nothing drawn for the refused button
}

TEST(RegionCommands, AScriptRegionWithoutItsEndMarkerTakesTheRestOfTheText) {
    const rt::Run run =
        rt::play("始め\n414;DEF\n戻った\n[147]DEF\n8001;sel;一\n選んだ\n411\n", "click 400 100\nclick 400 100\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"始め"}));
}

TEST(RegionCommands, AClickScriptThatNeverReturnsKeepsTheReturnStackBounded) {
    std::string replay;
    for (int i = 0; i < 8; ++i) replay += "click 110 110\nclick 5 5\n";
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) +
                                             "4071;b;g;100;100;on.bmp;off.bmp;-1;-1;14;LOOP;1\n"
                                             "2842;none;1\n[147]LOOP\n988;押した\n1470\n2842;none;1\n",
                                         replay);
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messages(run).size(), 8u);
}

}  // namespace
