// Screen effects (19101) end to end: flash, transitions to a colour or a
// picture with the scroll that follows a tall or wide one, and the scrolls
// of mode 3; the `effect` lines, the virtual time and the screenshots.
#include "tests/picture/PlacePictures.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace picturetest;

constexpr uint32_t kFrame = 0x203060;  // the standard text window's border

TEST(ScreenEffectsEndToEnd, FlashAndColourTransitionsTakeTheirTimeAndLeaveTheTextWindowClosed) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("はじめ\n"
                               "19101;1;255;0;0;500\n"      // red for 500 ms
                               "19101;1;511;256;-1;0\n"     // the low bytes: 255, 0, 255; at once
                               "19101;3;1;-1;0\n"           // no picture yet: waits for a key
                               "19101;2;0;255;255;255\n"    // white at once
                               "19101;2;3;0;0;0;20\n"       // black vertical blinds, 16 x 20 ms
                               "一\n"
                               "19101;7\n"                  // no such mode
                               "二\n"));
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "click 400 100\n"
                                                "shot flashed.png\n"
                                                "key space\n"
                                                "shot blinds.png\n"
                                                "click 400 100\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto effects = run.events("effect");
    const auto messages = run.events("message");
    ASSERT_EQ(effects.size(), 6u) << mt::describe(run);
    ASSERT_EQ(messages.size(), 3u) << mt::describe(run);

    EXPECT_EQ(effects[0]["mode"].toInt(), 1);
    EXPECT_EQ(effects[0]["colour"].toString(), "#ff0000");
    EXPECT_EQ(effects[0]["ms"].toInt(), 500);
    EXPECT_EQ(effects[1]["colour"].toString(), "#ff00ff");
    EXPECT_EQ(tOf(effects[1]) - tOf(effects[0]), 500);
    EXPECT_EQ(tOf(effects[2]), tOf(effects[1]));
    EXPECT_EQ(effects[2]["mode"].toInt(), 3);
    EXPECT_EQ(effects[2]["kind"].toInt(), 1);
    EXPECT_EQ(effects[2]["start"].toInt(), -1);
    // After the flash the screen is as before it, without the text window.
    const QImage flashed = run.shot("flashed.png");
    EXPECT_EQ(mt::pixelAt(flashed, 52, 448), 0u);
    EXPECT_EQ(mt::pixelAt(flashed, 400, 300), 0u);

    EXPECT_EQ(effects[3]["mode"].toInt(), 2);
    EXPECT_EQ(effects[3]["effect"].toInt(), 0);
    EXPECT_EQ(effects[3]["colour"].toString(), "#ffffff");
    EXPECT_EQ(effects[4]["effect"].toInt(), 3);
    EXPECT_EQ(effects[4]["colour"].toString(), "#000000");
    EXPECT_EQ(tOf(messages[1]) - tOf(effects[4]), 16 * 20);
    const QImage blinds = run.shot("blinds.png");
    for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {799, 599}, {400, 300}}) EXPECT_EQ(mt::pixelAt(blinds, x, y), 0u);
    EXPECT_EQ(mt::pixelAt(blinds, 52, 448), kFrame);  // the message's window

    EXPECT_EQ(effects[5]["mode"].toInt(), 7);
    EXPECT_EQ(tOf(messages[2]), tOf(effects[5]));
}

// A tall picture with direction -1 shows its bottom at once, scrolls to the
// top and back, hands over to the pointer and glides back to the bottom. A
// picture both taller and wider takes two direction tokens; the second,
// when it is 1 or -1, chooses.
TEST(ScreenEffectsEndToEnd, TallAndWidePicturesAreShownThroughAWindowAndScrolled) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("はじめ\n"
                               "19101;2;0;tall.bmp;-1\n"
                               "一\n"
                               "19101;2;0;big.bmp;1;-1\n"
                               "二\n"
                               "19101;2;0;big.bmp;-1;5\n"
                               "三\n"
                               "19101;2;0;big.bmp;7;8\n"
                               "四\n",
                               {{"tall.bmp", placePicture(800, 1200)},
                                {"big.bmp", placePicture(1600, 1200)}}));
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "click 400 300\nshot tall-control.png\nkey space\nshot tall-end.png\n"
                                                "click 400 300\nshot right-control.png\nkey space\nshot right-end.png\n"
                                                "click 400 300\nshot bottom-control.png\nkey space\nshot bottom-end.png\n"
                                                "click 400 300\nshot plain.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto effects = run.events("effect");
    const auto shots = run.events("shot");
    ASSERT_EQ(effects.size(), 4u) << mt::describe(run);
    ASSERT_EQ(shots.size(), 7u) << mt::describe(run);
    EXPECT_EQ(effects[0]["name"].toString(), "tall.bmp");

    // 800 x 1200, direction -1: two passes of 600 pixels, then the pointer.
    EXPECT_GE(tOf(shots[0]) - tOf(effects[0]), 4800);
    EXPECT_LE(tOf(shots[0]) - tOf(effects[0]), 4800 + 3 * 16);
    EXPECT_EQ(shownRow(run.shot("tall-control.png"), 10, 10), 600);
    EXPECT_EQ(shownRow(run.shot("tall-end.png"), 10, 10), 600);
    EXPECT_EQ(shownRow(run.shot("tall-end.png"), 790, 440), 600);

    // 1600 x 1200 with 1 then -1: the right end of the top rows, scrolled sideways.
    EXPECT_GE(tOf(shots[2]) - tOf(effects[1]), 6400);
    EXPECT_LE(tOf(shots[2]) - tOf(effects[1]), 6400 + 3 * 16);
    for (const char* shot : {"right-control.png", "right-end.png"}) {
        EXPECT_EQ(shownColumn(run.shot(shot), 10, 10), 800) << shot;
        EXPECT_EQ(shownRow(run.shot(shot), 10, 10), 0) << shot;
    }
    // -1 then 5: the second token chooses nothing, the bottom rows stay chosen.
    for (const char* shot : {"bottom-control.png", "bottom-end.png"}) {
        EXPECT_EQ(shownColumn(run.shot(shot), 10, 10), 0) << shot;
        EXPECT_EQ(shownRow(run.shot(shot), 10, 10), 600) << shot;
    }
    // Neither token 1 or -1: the top left of the whole picture, no scroll.
    const auto messages = run.events("message");
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(tOf(messages[4]), tOf(effects[3]));
    EXPECT_EQ(shownColumn(run.shot("plain.png"), 10, 10), 0);
    EXPECT_EQ(shownRow(run.shot("plain.png"), 10, 10), 0);
}

// Effect 9 draws nothing but keeps the picture for mode 3, which moves the
// view from offset start by distance at 0.25 pixel per millisecond.
TEST(ScreenEffectsEndToEnd, ModeThreeMovesTheLastPictureByAFixedDistance) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("はじめ\n"
                               "19101;2;0;255;255;255\n"
                               "19101;2;9;tall.bmp;1\n"
                               "一\n"
                               "19101;3;1;0;200\n"
                               "二\n"
                               "19101;3;1;400;-200\n"
                               "三\n",
                               {{"tall.bmp", placePicture(800, 1200)}}));
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "click 400 100\nshot nine.png\n"
                                                "click 400 100\nshot down.png\n"
                                                "click 400 100\nshot up.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto effects = run.events("effect");
    const auto messages = run.events("message");
    ASSERT_EQ(effects.size(), 4u) << mt::describe(run);
    ASSERT_EQ(messages.size(), 4u) << mt::describe(run);
    EXPECT_EQ(tOf(messages[1]), tOf(effects[1]));
    EXPECT_EQ(mt::pixelAt(run.shot("nine.png"), 10, 10), 0xFFFFFFu);
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_GE(tOf(messages[size_t(i)]) - tOf(effects[size_t(i)]), 800);
        EXPECT_LE(tOf(messages[size_t(i)]) - tOf(effects[size_t(i)]), 800 + 2 * 16);
    }
    for (const char* shot : {"down.png", "up.png"}) {
        EXPECT_EQ(shownRow(run.shot(shot), 10, 10), 200) << shot;
        EXPECT_EQ(shownRow(run.shot(shot), 790, 440), 200) << shot;
    }
}

// On a picture both taller and wider than the screen the kind alone picks
// the direction: 3 and 4 move the view sideways, 1 and 2 up and down; a
// kind out of range acts as 1 (up to 2) or as 3 (above).
TEST(ScreenEffectsEndToEnd, ModeThreeKindsPickTheDirection) {
    struct Row {
        int kind;
        int start, distance;
        int column, row;  // where the view ends
    };
    const Row rows[] = {
        {3, 0, 200, 200, 0}, {4, 400, -200, 200, 0}, {7, 100, 100, 200, 0},
        {1, 0, 300, 0, 300}, {2, 50, 50, 0, 100},    {-5, 0, 120, 0, 120},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("kind " + std::to_string(r.kind));
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGame("はじめ\n19101;2;9;big.bmp;1\n一\n19101;3;" + std::to_string(r.kind) + ";" +
                                       std::to_string(r.start) + ";" + std::to_string(r.distance) + "\n次\n",
                                   {{"big.bmp", mt::makeBmp(1600, 1200, placeColour)}}));
        const mt::HeadlessRun run = mt::runHeadless(game, "click 400 100\nclick 400 100\nshot end.png\n");
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        const auto effects = run.events("effect");
        ASSERT_EQ(effects.size(), 2u) << mt::describe(run);
        EXPECT_EQ(effects[1]["kind"].toInt(), r.kind);
        const QImage shot = run.shot("end.png");
        EXPECT_EQ(shownColumn(shot, 10, 10), r.column);
        EXPECT_EQ(shownRow(shot, 10, 10), r.row);
    }
}

}  // namespace
