// Sprite sequences end to end: game folders made with the project's tools,
// played headless; the `sequence` trace lines, the virtual time between the
// sequence and the next message, and the screenshots are checked.
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace {

// The background every test starts from, drawn by a first sequence: no two
// neighbours alike, blue always 0x80. Its bottom-left pixel is its
// transparent colour and stays black.
uint32_t background(int x, int y) { return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 0x80; }
mt::Bytes backgroundBmp() {
    return mt::makeBmp(800, 600, [](int x, int y) { return x == 0 && y == 599 ? 0x010203u : background(x, y); });
}
const std::string kBackground = "6542,0,0,bg.bmp,0,0,END\n";

constexpr uint32_t kRed = 0xE02010, kBlue = 0x1030D0;

mt::Members pictures() {
    return {{"bg.bmp", backgroundBmp()},
            {"a.bmp", mt::makeSpriteBmp(200, 200, kRed, 20)},
            {"b.bmp", mt::makeSpriteBmp(200, 200, kBlue, 20)},
            {"short.bmp", mt::makeSpriteBmp(40, 10, kRed, 0)},
            {"tall.bmp", mt::makeSpriteBmp(40, 100, kBlue, 0)}};
}

struct SequenceLine {
    std::vector<std::string> names;
    int type, delay;
    bool operator==(const SequenceLine& o) const { return names == o.names && type == o.type && delay == o.delay; }
    friend std::ostream& operator<<(std::ostream& os, const SequenceLine& s) {
        os << "{";
        for (const std::string& n : s.names) os << n << " ";
        return os << "type " << s.type << " delay " << s.delay << "}";
    }
};

std::vector<SequenceLine> sequenceLines(const mt::HeadlessRun& run) {
    std::vector<SequenceLine> out;
    for (const QJsonObject& o : run.events("sequence")) {
        SequenceLine s{{}, o["type"].toInt(), o["delay"].toInt()};
        for (const QJsonValue& n : o["names"].toArray()) s.names.push_back(n.toString().toStdString());
        out.push_back(s);
    }
    return out;
}

// Virtual milliseconds from the last `sequence` line to the first message.
int msToMessage(const mt::HeadlessRun& run) {
    const auto seq = run.events("sequence");
    const auto msg = run.events("message");
    if (seq.empty() || msg.empty()) return -1;
    return msg.front()["t"].toInt() - seq.back()["t"].toInt();
}

TEST(SequenceEndToEnd, OnePictureAtOnceWithItsGreenGroundTransparent) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kBackground + "6542,200,100,a.bmp,0,-1,END\n次\n", pictures()));
    const mt::HeadlessRun run = mt::runHeadless(game, "shot s.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(sequenceLines(run), (std::vector<SequenceLine>{{{"bg.bmp"}, 0, 0}, {{"a.bmp"}, 0, 5}}));
    EXPECT_EQ(msToMessage(run), 0);

    const QImage s = run.shot("s.png");
    ASSERT_FALSE(s.isNull()) << mt::describe(run);
    EXPECT_EQ(mt::pixelAt(s, 220, 120), kRed);
    EXPECT_EQ(mt::pixelAt(s, 379, 279), kRed);
    for (auto [x, y] : {std::pair{200, 100}, {219, 200}, {380, 280}, {399, 299}, {199, 99}, {400, 300}, {10, 10}})
        EXPECT_EQ(mt::pixelAt(s, x, y), background(x, y)) << x << "," << y;
    // Only green is transparent once a picture is composed: the background
    // picture's own bottom-left colour stays where it is.
    EXPECT_EQ(mt::pixelAt(s, 0, 599), 0x010203u);
}

// A picture whose bottom-left pixel is not green: while the sequence is
// composed that colour is its transparent one and its green is drawn like
// any colour. So the green stays green on the screen, also under a later
// picture's green ground, and that colour shows the screen under a later
// picture; in the picture's own rectangle the colour shows, as there only
// green is transparent.
TEST(SequenceEndToEnd, ABottomLeftColourOtherThanGreenIsTheTransparentOneWhileComposing) {
    constexpr uint32_t kMagenta = 0xFF00FF, kLime = 0x00FF00;
    mt::Members members = pictures();
    // A magenta band along the top and a magenta bottom-left corner; the rest green.
    members["m.bmp"] = mt::makeBmp(200, 200, [](int x, int y) { return y < 50 || (x == 0 && y == 199) ? kMagenta : kLime; });
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kBackground + "6542,100,100,m.bmp,200,100,b.bmp,0,0,END\n次\n", members));
    const mt::HeadlessRun run = mt::runHeadless(game, "shot s.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const QImage s = run.shot("s.png");
    ASSERT_FALSE(s.isNull()) << mt::describe(run);
    EXPECT_EQ(mt::pixelAt(s, 150, 120), kMagenta);              // the band, outside b
    EXPECT_EQ(mt::pixelAt(s, 100, 299), kMagenta);              // the corner itself
    EXPECT_EQ(mt::pixelAt(s, 150, 200), kLime);                 // m's green, outside b
    EXPECT_EQ(mt::pixelAt(s, 210, 200), kLime);                 // m's green under b's green ground
    EXPECT_EQ(mt::pixelAt(s, 210, 120), background(210, 120));  // the band under b's green ground
    EXPECT_EQ(mt::pixelAt(s, 250, 150), kBlue);                 // b's colour over the band
}

// Where two pictures overlap, the one later in the list is on top, and each
// shows the other where its own ground is green. Both orders in one run, the
// second 400 pixels to the right.
TEST(SequenceEndToEnd, TheLaterOfTwoOverlappingPicturesWins) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kBackground +
                                   "6542,100,100,a.bmp,200,150,b.bmp,0,0,END\n"
                                   "6542,600,150,b.bmp,500,100,a.bmp,0,0,END\n次\n",
                               pictures()));
    const mt::HeadlessRun run = mt::runHeadless(game, "shot s.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const QImage s = run.shot("s.png");
    ASSERT_FALSE(s.isNull()) << mt::describe(run);
    for (const auto& [dx, inBoth] : {std::pair{0, kBlue}, {400, kRed}}) {
        SCOPED_TRACE(dx);
        EXPECT_EQ(mt::pixelAt(s, dx + 250, 200), inBoth);  // inside both coloured parts
        EXPECT_EQ(mt::pixelAt(s, dx + 210, 200), kRed);    // a's colour under b's green ground
        EXPECT_EQ(mt::pixelAt(s, dx + 290, 320), kBlue);   // b's colour under a's green ground
        EXPECT_EQ(mt::pixelAt(s, dx + 205, 105), background(dx + 205, 105));  // a's ground, outside b
        EXPECT_EQ(mt::pixelAt(s, dx + 390, 340), background(dx + 390, 340));  // both grounds
    }
}

// END in any case ends the sequence; with END after a single number, that
// number is the type and the last picture's y is the delay. The effects take
// exactly their waits in virtual time.
TEST(SequenceEndToEnd, EndWordsTypesAndTheirVirtualTime) {
    struct Case {
        std::string command;
        SequenceLine line;
        int ms;
    };
    const std::vector<Case> cases{
        {"6542,100,50,a.bmp,0,30,END", {{"a.bmp"}, 0, 30}, 0},
        {"6542,100,50,a.bmp,0,30,end", {{"a.bmp"}, 0, 30}, 0},
        {"6542,100,50,a.bmp,0,30,End", {{"a.bmp"}, 0, 30}, 0},
        // Curtain of rows over pictures 10 and 100 high: waits when k
        // reaches 16, ..., 96; of columns over two 40 wide: at 16 and 32.
        {"6542,100,50,short.bmp,300,50,tall.bmp,1,50,END", {{"short.bmp", "tall.bmp"}, 1, 50}, 300},
        {"6542,100,50,short.bmp,300,50,tall.bmp,2,50,END", {{"short.bmp", "tall.bmp"}, 2, 50}, 100},
        {"6542,100,50,a.bmp,3,25,END", {{"a.bmp"}, 3, 25}, 400},
        {"6542,100,50,a.bmp,4,-1,END", {{"a.bmp"}, 4, 5}, 80},
        {"6542,100,50,a.bmp,10,25,END", {{"a.bmp"}, 10, 25}, 200},
        {"6542,100,50,a.bmp,10,-1,END", {{"a.bmp"}, 10, 5}, 40},
        {"6542,100,40,a.bmp,3,END", {{"a.bmp"}, 3, 40}, 640},
        {"6542,100,50,a.bmp,7,1000,END", {{"a.bmp"}, 7, 1000}, 0},
    };
    // One run: each case is followed by a message and a click.
    std::string script, replay;
    for (const Case& c : cases) {
        script += c.command + "\n次\n";
        replay += "click 10 10\n";
    }
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(script, pictures()));
    const mt::HeadlessRun run = mt::runHeadless(game, replay);
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const std::vector<SequenceLine> lines = sequenceLines(run);
    const auto sequences = run.events("sequence"), messages = run.events("message");
    ASSERT_EQ(lines.size(), cases.size()) << mt::describe(run);
    ASSERT_EQ(messages.size(), cases.size()) << mt::describe(run);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].command);
        EXPECT_EQ(lines[i], cases[i].line);
        EXPECT_EQ(messages[i]["t"].toInt() - sequences[i]["t"].toInt(), cases[i].ms);
    }
}

// Type 7 is in no table: the screen stays as it was.
TEST(SequenceEndToEnd, AnUnknownTypeDrawsNothing) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kBackground + "9114,10\n6542,100,100,a.bmp,7,5,END\n9114,10\n", pictures()));
    // The waits let the replay take a shot before and after.
    const mt::HeadlessRun run = mt::runHeadless(game, "shot before.png\nwait 100\nshot after.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const QImage before = run.shot("before.png"), after = run.shot("after.png");
    ASSERT_FALSE(before.isNull());
    ASSERT_FALSE(after.isNull());
    EXPECT_EQ(before, after);
    EXPECT_EQ(mt::pixelAt(after, 150, 150), background(150, 150));
    EXPECT_EQ(sequenceLines(run).size(), 2u);
}

// No picture, more than five, a picture that cannot be decoded: the script
// stays in step and the next message comes.
TEST(SequenceEndToEnd, OddSequencesKeepTheScriptInStep) {
    struct Case {
        std::string command;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {"6542,0,5,END", {}},
        {"6542,1,1,a.bmp,2,2,a.bmp,3,3,a.bmp,4,4,a.bmp,5,5,a.bmp,6,6,nowhere.bmp,7,7,nowhere2.bmp,0,0,END",
         {"a.bmp", "a.bmp", "a.bmp", "a.bmp", "a.bmp"}},
        {"6542,10,10,broken.bmp,100,100,a.bmp,0,0,END", {"broken.bmp", "a.bmp"}},
    };
    std::string script, replay;
    for (size_t i = 0; i < cases.size(); ++i) {
        script += kBackground + cases[i].command + "\n次\n";
        replay += "shot s" + std::to_string(i) + ".png\nclick 10 10\n";
    }
    mt::GameFolder game;
    mt::Members members = pictures();
    members.emplace("broken.bmp", mt::Bytes{'B', 'M', 1, 2, 3});
    ASSERT_TRUE(game.writeGame(script, members));
    const mt::HeadlessRun run = mt::runHeadless(game, replay);
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto lines = sequenceLines(run);
    ASSERT_EQ(lines.size(), 2 * cases.size()) << mt::describe(run);
    ASSERT_EQ(run.events("message").size(), cases.size()) << mt::describe(run);
    EXPECT_EQ(run.events("picture-error").size(), 1u);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].command);
        EXPECT_EQ(lines[2 * i + 1].names, cases[i].names);
        const QImage s = run.shot("s" + std::to_string(i) + ".png");
        ASSERT_FALSE(s.isNull());
        const size_t n = cases[i].names.size();
        EXPECT_EQ(mt::pixelAt(s, 30, 30), n == 5 ? kRed : background(30, 30));  // the fifth at (5, 5)
        EXPECT_EQ(mt::pixelAt(s, 150, 150), n > 0 ? kRed : background(150, 150));
    }
}

// A sequence with no END at the end of the script is not played, and the
// program keeps running without reading past the script.
TEST(SequenceEndToEnd, AMissingEndIsReportedAndNotPlayed) {
    for (const std::string tail : {"6542,100,100,a.bmp,0", "6542"}) {
        SCOPED_TRACE(tail);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGame(kBackground + tail + "\n", pictures()));
        const mt::HeadlessRun run = mt::runHeadless(game, "shot s.png\nclick 10 10\n");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        EXPECT_EQ(sequenceLines(run).size(), 1u);
        EXPECT_NE(run.output.find("no END"), std::string::npos) << run.output;
        const QImage s = run.shot("s.png");
        ASSERT_FALSE(s.isNull());
        EXPECT_EQ(mt::pixelAt(s, 150, 150), background(150, 150));
    }
}

}  // namespace
