// Choice menus end to end: which rows become which lines, the normal and
// highlighted looks to the exact pixel, picking with the pointer and the
// space key, the random order and the close flag.
#include "tests/region/RegionGame.h"

#include <algorithm>

namespace {

constexpr uint32_t kBorder = 0x806020;
// Two backgrounds show that the tint is worked out from the pixels behind a line and is not a
// fixed colour.
constexpr uint32_t kWhite = 0xFFFFFF, kDark = 0x0A0A0A;

// A frame 500 x 60 with a one-pixel border, so that the untinted bands show;
// a background white left of x = 400 and (10, 10, 10) from there on.
mt::Members menuPictures() {
    mt::Members m = rt::regionPictures();
    m["selectwindow.bmp"] = mt::makeFrameBmp(500, 60, kBorder, 1);
    // This replaces the shared `bg.bmp`, so the painting script lines work unchanged.
    m["bg.bmp"] = mt::makeBmp(800, 600, [](int x, int) { return x < 400 ? kWhite : kDark; });
    return m;
}

// Rows 3 to 12 defined by 8001: sel1 in rows 4, 9 and 12, padding between.
std::string threeOptions() {
    // A row's block runs from its 8001 line to `[8003]`. Each option's block shows its own
    // message, which is how the tests tell which one was picked.
    std::string s;
    const char* options[] = {"一", "二", "三"};
    int next = 0;
    for (int row = 3; row <= 12; ++row) {
        if (row == 4 || row == 9 || row == 12) {
            // The texts are taken in row order: 一 in row 4, 二 in row 9, 三 in row 12.
            const std::string text = options[next++];
            s += "8001;sel1;" + text + "\n988;" + text + "を選んだ\n1470\n411\n[8003]\n";
        } else {
            s += "8001;pad;p\n411\n[8003]\n";
        }
    }
    return s;
}

// The jump back to the label shows the menu again after every pick or miss, so one run can take
// many probes.
const std::string kMenuLoop = "[147]MENU\n2842;sel1;1\n7115;MENU\n";

TEST(Choices, RowsInTableOrderAreLaidOutDownTheLeftWithTheirTwoLooks) {
    const rt::Run run = rt::play(std::string(rt::kPaintBackground) + threeOptions() + kMenuLoop,
                                         "shot menu.png\nmove 300 190\nwait 100\nshot lit.png\n", menuPictures());
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    ASSERT_FALSE(rt::choices(run).empty());
    // The trace gives table rows, not places on the screen: the `pad` rows between are skipped,
    // and the lines close up.
    EXPECT_EQ(rt::choices(run)[0], (rt::ChoiceLine{"sel1", {4, 9, 12}}));

    const QImage menu = run.shot("menu.png"), lit = run.shot("lit.png");
    // Lines start every 80 pixels from y = 80; a frame is 60 high, which leaves a gap of 20.
    for (int top : {80, 160, 240}) {
        SCOPED_TRACE(top);
        // The frame's corners: it starts at x = 72 and is 500 wide, so its last column is 571, and
        // its last row is top + 59.
        EXPECT_EQ(mt::pixelAt(menu, 72, top), kBorder);
        EXPECT_EQ(mt::pixelAt(menu, 571, top + 59), kBorder);
        // Normal look: blue halved, green and red times 0.6 ...
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 30), 0x98987Fu);
        // x = 472 lies over the dark part. The exact values are one below a plain 0.6: 255 gives
        // 152 (0x98), not 153, and 10 gives 5, not 6.
        EXPECT_EQ(mt::pixelAt(menu, 472, top + 30), 0x050505u);
        // Column 498 is the last one inside the border, so on the right the tint runs up to the
        // border without a band.
        EXPECT_EQ(mt::pixelAt(menu, 570, top + 30), 0x050505u);
        // ... inside rows 5 to 54 and from column 3 on; the rest is the
        // plain background behind the frame.
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 4), kWhite);
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 5), 0x98987Fu);
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 54), 0x98987Fu);
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 55), kWhite);
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 1), kWhite);
        EXPECT_EQ(mt::pixelAt(menu, 272, top + 58), kWhite);
        // x = 73 and 74 are columns 1 and 2 of the frame, just inside its border; x = 75 is column
        // 3.
        EXPECT_EQ(mt::pixelAt(menu, 73, top + 30), kWhite);
        EXPECT_EQ(mt::pixelAt(menu, 74, top + 30), kWhite);
        EXPECT_EQ(mt::pixelAt(menu, 75, top + 30), 0x98987Fu);
        // The option text in white.
        int white = 0;
        // The area lies wholly inside the tint, where the white background has become 0x98987F, so
        // a pure white pixel here can only come from the text. The limit is low because 一 is a
        // single stroke.
        for (int y = top + 17; y < top + 45; ++y)
            for (int x = 82; x < 120; ++x) white += mt::pixelAt(menu, x, y) == kWhite;
        EXPECT_GT(white, 10);
    }
    // A fourth line would have its corner at 80 + 3 * 80 = 320.
    EXPECT_EQ(mt::pixelAt(menu, 72, 320), kWhite);  // no fourth line

    // Under the pointer, line 1 has the highlighted look: red halved.
    EXPECT_EQ(mt::pixelAt(lit, 272, 190), 0x7FFFFFu);
    // Over the dark part only red changes: 10 becomes 5, while green and blue stay 10.
    EXPECT_EQ(mt::pixelAt(lit, 472, 190), 0x050A0Au);
    EXPECT_EQ(mt::pixelAt(lit, 272, 165), 0x7FFFFFu);
    EXPECT_EQ(mt::pixelAt(lit, 272, 164), kWhite);
    EXPECT_EQ(mt::pixelAt(lit, 272, 110), 0x98987Fu);  // line 0 stays normal
}

TEST(Choices, TheHitRectangleIncludesBothCornersAndAPickRunsTheRowsBlock) {
    struct Probe {
        int x, y;
        const char* picked;
    };
    // The rectangle that takes clicks is one pixel larger than the frame on the right and below: x
    // 72 to 572 and y 80 to 140, though the last frame pixel is (571, 139). The misses lie one
    // pixel beyond each side.
    const Probe probes[] = {
        {72, 80, "一を選んだ"},  {572, 140, "一を選んだ"}, {573, 140, ""}, {572, 141, ""}, {71, 80, ""},
        {72, 79, ""},           {300, 160, "二を選んだ"}, {300, 300, "三を選んだ"}, {300, 301, ""},
    };
    std::string replay;
    std::vector<std::string> expected;
    int n = 0;
    // Every probe ends in one shot, so `expected` gets one entry for each, in the same order; a
    // miss expects an empty string.
    for (const Probe& p : probes) {
        replay += rt::probe(p.x, p.y, n++);
        expected.push_back(p.picked);
    }
    // The space key picks the line under the resting pointer: y = 250 is in the third line, 240 to
    // 300.
    replay += "move 300 250\nwait 100\nkey space\nshot space.png\n";
    expected.push_back("三を選んだ");
    const rt::Run run = rt::play(threeOptions() + kMenuLoop, replay, menuPictures());
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(rt::messagesPerShot(run), expected);
}

TEST(Choices, PickingAnOptionRestoresTheMenuWhenItsBlockSaysSo) {
    const std::string script = std::string(rt::kPaintBackground) +
                               "8001;sel1;一\n8004;sel1\n一を選んだ\n411\n[8003]\n"
                               "8001;sel1;二\n8004;sel1\n二を選んだ\n411\n[8003]\n2842;sel1;1\nその後\n";
    const rt::Run run = rt::play(script, "click 300 110\nshot picked.png\nclick 5 5\nclick 5 5\n", menuPictures());
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    // After the picked block the script goes on behind the menu command and does not run into the
    // second row's block.
    EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"一を選んだ", "その後"}));
    const QImage picked = run.shot("picked.png");
    // The shot is taken while the picked row's message is up. Plain white at the tint, the corner
    // and the second line shows that the whole menu is gone, not just the picked line.
    EXPECT_EQ(mt::pixelAt(picked, 272, 110), kWhite);
    EXPECT_EQ(mt::pixelAt(picked, 72, 80), kWhite);
    EXPECT_EQ(mt::pixelAt(picked, 272, 190), kWhite);
}

TEST(Choices, WhichRowsBecomeLines) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<int> rows;
    };
    // The first row defined is row 3, so these are rows 3, 4 and 5, and a row defined after them
    // is row 6.
    const std::string three = "8001;sel1;一\n411\n[8003]\n8001;sel1;二\n411\n[8003]\n8001;sel1;三\n411\n[8003]\n";
    std::string six;
    for (int i = 0; i < 6; ++i) six += "8001;sel1;x\n411\n[8003]\n";
    const Case cases[] = {
        {"a freed row is left out", three + "23188;sel1;0\n2842;sel1;1\n", {4, 5}},
        {"no row in use: an empty menu", three + "8002;sel1\n2842;sel1;1\n", {}},
        {"six rows: the first five", six + "2842;sel1;1\n", {3, 4, 5, 6, 7}},
        {"another name is not an option", three + "8001;sel2;x\n411\n[8003]\n2842;sel2;1\n", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const rt::Run run = rt::play(c.script, "shot s.png\n", menuPictures());
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        // Exactly one menu is expected in the trace, even when it has no rows. Searching for
        // `sel2;1` finds the menu command only, since the line that defines the row has `sel2;x`.
        EXPECT_EQ(rt::choices(run), (std::vector<rt::ChoiceLine>{{c.script.find("sel2;1") != std::string::npos ? "sel2" : "sel1", c.rows}}));
        const QImage s = run.shot("s.png");
        // All five places are checked, from y = 80 to 400. No background is painted here, so a
        // place without a line is black.
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(mt::pixelAt(s, 72, 80 + 80 * int(k)), k < c.rows.size() ? kBorder : 0u) << "line " << k;
    }
}

TEST(Choices, TheRandomOrderShowsEachRowOnceAndRepeatsWithinASecond) {
    const std::string script =
        "はじめ\n8001;sel1;一\n411\n[8003]\n8001;sel1;二\n411\n[8003]\n8001;sel1;三\n411\n[8003]\n"
        "8001;sel1;四\n411\n[8003]\n2842;sel1;0\n2842;sel1;0\n";
    // Both clicks fall beside every line: the first ends the message, the second leaves the first
    // menu without a pick, so that the second menu comes up.
    const rt::Run run = rt::play(script, "click 700 20\nclick 700 20\n", menuPictures());
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto lines = rt::choices(run);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], lines[1]);
    // Sorting a copy checks that no row is missing or doubled without fixing which order was
    // drawn.
    std::vector<int> sorted = lines[0].rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{3, 4, 5, 6}));
}

TEST(Choices, TheCloseFlagClosesTheTextWindowOnlyWhenItIsOne) {
    constexpr uint32_t kTextFrame = 0x203060;  // the standard text window's border
    struct Case {
        const char* command;
        bool windowShown;
    };
    // The flag is the fourth field of 2841; 2842 is given without one and must leave the window
    // open.
    for (const Case& c : {Case{"2841;sel1;1;1", false}, Case{"2841;sel1;1;0", true}, Case{"2842;sel1;1", true}}) {
        SCOPED_TRACE(c.command);
        const rt::Run run =
            rt::play(std::string("はじめ\n8001;sel1;一\n411\n[8003]\n") + c.command + "\nその後\n",
                     "click 700 20\nshot s.png\n", menuPictures());
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        const QImage s = run.shot("s.png");
        // The point is on the text window's border; with the window closed it is black, as nothing
        // else is painted there.
        EXPECT_EQ(mt::pixelAt(s, 52, 448), c.windowShown ? kTextFrame : 0u);
        EXPECT_EQ(mt::pixelAt(s, 72, 80), kBorder);
        // The menu still holds the script, so the message after it has not been shown.
        EXPECT_EQ(rt::messages(run), (std::vector<std::string>{"はじめ"}));
    }
}

}  // namespace
