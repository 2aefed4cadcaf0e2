// Backgrounds (2315) end to end: games made with the project's tools, played
// headless; the `background` lines, the virtual time around each transition
// and the screenshots are checked.
#include "tests/picture/PlacePictures.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace picturetest;

constexpr uint32_t kA = 0x336699, kB = 0xCC8844;

TEST(BackgroundsEndToEnd, EachEffectTakesItsTimeAndLeavesThePictureOnTheScreen) {
    struct Row {
        int effect;
        int duration;  // virtual ms from the `background` line to the next message
        bool whole;    // the whole screen shows the new picture (else the 640 x 480 area or nothing)
        bool any;      // anything changes
    };
    const std::vector<Row> rows = {
        {0, 0, true, true},     {1, 1200, true, true}, {2, 1200, true, true}, {3, 640, true, true},
        {4, 640, true, true},   {5, 1350, true, true}, {6, 1320, true, true}, {7, 800, true, true},
        {8, 160, true, true},   {100, 240, false, true}, {9, 0, false, false},
    };
    std::string script = "はじめ\n";
    std::string replay;
    for (size_t i = 0; i < rows.size(); ++i) {
        script += "2315;" + std::string(i % 2 == 0 ? "a.bmp" : "b.bmp") + ";" + std::to_string(rows[i].effect) + ";0\n";
        script += "その" + std::to_string(i) + "\n";
        replay += "click 400 100\nshot s" + std::to_string(i) + ".png\n";
    }
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(script, {{"a.bmp", mt::makeSolidBmp(800, 600, kA)}, {"b.bmp", mt::makeSolidBmp(800, 600, kB)}}));
    const mt::HeadlessRun run = mt::runHeadless(game, replay);
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto backgrounds = run.events("background");
    const auto messages = run.events("message");
    ASSERT_EQ(backgrounds.size(), rows.size()) << mt::describe(run);
    ASSERT_EQ(messages.size(), rows.size() + 1) << mt::describe(run);

    QImage previous(800, 600, QImage::Format_RGB32);
    previous.fill(0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("effect " + std::to_string(r.effect));
        EXPECT_EQ(backgrounds[i]["name"].toString(), i % 2 == 0 ? "a.bmp" : "b.bmp");
        EXPECT_EQ(backgrounds[i]["effect"].toInt(), r.effect);
        EXPECT_EQ(backgrounds[i]["mode"].toInt(), 0);
        EXPECT_EQ(tOf(messages[i + 1]) - tOf(backgrounds[i]), r.duration);

        const uint32_t now = i % 2 == 0 ? kA : kB;
        const QImage shot = run.shot("s" + std::to_string(i) + ".png");
        ASSERT_FALSE(shot.isNull());
        // Inside the 640 x 480 area of the tiles (beside the text window), then outside it.
        for (auto [x, y] : {std::pair{0, 0}, {20, 479}, {639, 440}})
            EXPECT_EQ(mt::pixelAt(shot, x, y), r.any ? now : mt::pixelAt(previous, x, y)) << x << "," << y;
        for (auto [x, y] : {std::pair{799, 0}, {700, 300}, {640, 0}})
            EXPECT_EQ(mt::pixelAt(shot, x, y), r.whole ? now : mt::pixelAt(previous, x, y)) << x << "," << y;
        previous = shot;
    }
}

// A tall picture in mode 1 shows its top, scrolls to the bottom and back at
// 0.25 pixel per millisecond, waits for the player and glides back to the top.
TEST(BackgroundsEndToEnd, ATallPictureScrollsDownAndBackThenWaitsForThePlayer) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("はじめ\n2315;tall.bmp;0;1;0\n一\n2315;tall.bmp;0;-1;0\n二\n",
                               {{"tall.bmp", placePicture(800, 1200)}}));
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "click 320 240\nshot control1.png\nkey space\nshot end1.png\n"
                                                "click 320 240\nshot control-1.png\nkey space\nshot end-1.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto backgrounds = run.events("background");
    const auto shots = run.events("shot");
    ASSERT_EQ(backgrounds.size(), 2u);
    ASSERT_EQ(shots.size(), 4u);
    struct Row {
        int mode;
        int start;  // the first row shown
    };
    const Row rows[] = {{1, 0}, {-1, 600}};
    for (int i = 0; i < 2; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("mode " + std::to_string(r.mode));
        EXPECT_EQ(backgrounds[i]["mode"].toInt(), r.mode);
        // Two passes of 600 pixels each at 0.25 pixel per millisecond.
        const int passes = tOf(shots[2 * i]) - tOf(backgrounds[i]);
        EXPECT_GE(passes, 4800);
        EXPECT_LE(passes, 4800 + 3 * 16);
        // Pointer control starts where the second pass ended; the picture
        // ends where it began, on the window and in the back buffer.
        const std::string m = std::to_string(r.mode);
        EXPECT_EQ(shownRow(run.shot("control" + m + ".png"), 10, 10), r.start);
        const QImage end = run.shot("end" + m + ".png");
        EXPECT_EQ(shownRow(end, 10, 10), r.start);
        EXPECT_EQ(shownRow(end, 790, 440), r.start);
    }
}

TEST(BackgroundsEndToEnd, AScreenSizedPictureDoesNotMoveAndWaitsForAKeyOrAButton) {
    const std::vector<std::string> ends = {"key space", "click 320 240", "rclick 320 240", "key a"};
    std::string script = "はじめ\n", replay;
    for (size_t i = 0; i < ends.size(); ++i) {
        script += "2315;full.bmp;0;1;0\nその" + std::to_string(i) + "\n";
        replay += "click 320 240\nwait 3000\nshot still" + std::to_string(i) + ".png\n" + ends[i] + "\n";
    }
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(script, {{"full.bmp", placePicture(800, 600)}}));
    const mt::HeadlessRun run = mt::runHeadless(game, replay + "shot end.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto messages = run.events("message");
    const auto background = run.events("background");
    ASSERT_EQ(messages.size(), ends.size() + 1) << mt::describe(run);
    ASSERT_EQ(background.size(), ends.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        SCOPED_TRACE(ends[i]);
        EXPECT_GE(tOf(messages[i + 1]) - tOf(background[i]), 3000);
        EXPECT_LE(tOf(messages[i + 1]) - tOf(background[i]), 3000 + 60 + 4 * 16);  // a click settles for 60 ms
        const QImage still = run.shot("still" + std::to_string(i) + ".png");
        EXPECT_EQ(shownRow(still, 10, 10), 0);
        EXPECT_EQ(shownColumn(still, 10, 10), 0);
    }
    EXPECT_EQ(shownRow(run.shot("end.png"), 10, 10), 0);
}

// A wide picture scrolls horizontally with the first step 4; the pointer
// lands 12 pixels right of the neutral point (320, 240), so the picture
// drifts at 0.06 pixel per millisecond towards its right end.
TEST(BackgroundsEndToEnd, AWidePictureScrollsSidewaysAndDriftsFromWhereThePointerLands) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("はじめ\n2315;wide.bmp;0;1;0\n終わり\n", {{"wide.bmp", placePicture(1600, 600)}}));
    const mt::HeadlessRun run = mt::runHeadless(game,
                                                "click 320 240\n"
                                                "wait 1000\n"
                                                "shot drift.png\n"
                                                "key space\n"
                                                "shot end.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const auto background = run.events("background");
    const auto shots = run.events("shot");
    ASSERT_EQ(shots.size(), 2u) << mt::describe(run);
    // Two passes of 800 pixels at 0.25 pixel per millisecond.
    const int passes = tOf(shots[0]) - 1000 - tOf(background[0]);
    EXPECT_GE(passes, 6400 - 3 * 16);
    EXPECT_LE(passes, 6400 + 3 * 16);
    const int drift = shownColumn(run.shot("drift.png"), 10, 10);
    EXPECT_GE(drift, 58);
    EXPECT_LE(drift, 64);
    EXPECT_EQ(shownRow(run.shot("drift.png"), 10, 10), 0);
    EXPECT_EQ(shownColumn(run.shot("end.png"), 10, 10), 0);
}

// The dead zones: below 6 pixels from the neutral line (vertical) or 4
// (horizontal) the picture stays; at the limit it moves at 0.005 pixel per
// millisecond for each pixel.
TEST(BackgroundsEndToEnd, ThePointerMovesThePictureOnlyOutsideTheDeadZone) {
    struct Row {
        const char* picture;
        int x, y;  // where the pointer goes
        int minMove, maxMove;
    };
    const std::vector<Row> rows = {
        {"tall.bmp", 100, 245, 0, 0},    // 5 below the neutral line: still
        {"tall.bmp", 100, 246, 29, 33},  // 6 below: 0.03 px/ms for about a second
        {"tall.bmp", 100, 235, 0, 0},    // 5 above: still
        {"wide.bmp", 323, 100, 0, 0},    // 3 right: still
        {"wide.bmp", 324, 100, 19, 23},  // 4 right: 0.02 px/ms
    };
    std::string script = "はじめ\n", replay;
    for (size_t i = 0; i < rows.size(); ++i) {
        script += std::string("2315;") + rows[i].picture + ";0;1;0\nその" + std::to_string(i) + "\n";
        replay += "click 320 240\nmove " + std::to_string(rows[i].x) + " " + std::to_string(rows[i].y) +
                  "\nwait 1000\nshot moved" + std::to_string(i) + ".png\nkey space\n";
    }
    mt::GameFolder game;
    // Small overhangs keep the automatic passes short.
    ASSERT_TRUE(game.writeGame(script, {{"tall.bmp", placePicture(800, 640)}, {"wide.bmp", placePicture(840, 600)}}));
    const mt::HeadlessRun run = mt::runHeadless(game, replay);
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(std::string(r.picture) + " at " + std::to_string(r.x) + "," + std::to_string(r.y));
        const QImage moved = run.shot("moved" + std::to_string(i) + ".png");
        ASSERT_FALSE(moved.isNull()) << mt::describe(run);
        const int by = std::string(r.picture) == "wide.bmp" ? shownColumn(moved, 10, 10) : shownRow(moved, 10, 10);
        EXPECT_GE(by, r.minMove);
        EXPECT_LE(by, r.maxMove);
    }
}

TEST(BackgroundsEndToEnd, ALooseFileComesFirstAndABrokenPictureGivesABlankScreenAndAReport) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("はじめ\n2315;loose.bmp;0;0\n一\n2315;broken.bmp;0;1;0\n二\n",
                               {{"loose.bmp", mt::makeSolidBmp(800, 600, kA)},
                                {"broken.bmp", mt::Bytes{'B', 'M', 1, 2, 3}}}));
    game.writeFile("loose.bmp", mt::makeSolidBmp(800, 600, kB));
    const mt::HeadlessRun run = mt::runHeadless(game, "click 400 100\nshot loose.png\nclick 400 100\nshot broken.png\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(mt::pixelAt(run.shot("loose.png"), 10, 10), kB);
    // No scroll phase for a picture that could not be decoded: the next
    // message comes at once, on a black screen.
    const auto messages = run.events("message");
    const auto backgrounds = run.events("background");
    ASSERT_EQ(messages.size(), 3u) << mt::describe(run);
    EXPECT_EQ(tOf(messages[2]), tOf(backgrounds[1]));
    EXPECT_EQ(mt::pixelAt(run.shot("broken.png"), 10, 10), 0u);
    const auto errors = run.events("picture-error");
    ASSERT_EQ(errors.size(), 1u) << mt::describe(run);
    EXPECT_EQ(errors[0]["name"].toString(), "broken.bmp");
    EXPECT_NE(run.output.find("broken.bmp"), std::string::npos) << run.output;
}

}  // namespace
