// The demo game plays from start to end with its replay.
#include "tests/support/HeadlessRun.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

std::string readText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Demo, PlaysFromStartToEndWithTheRenamedHero) {
    const std::filesystem::path runDir = std::filesystem::temp_directory_path() / ("morvith-demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(runDir);
    const mt::HeadlessRun run = mt::runHeadlessIn(MORVITH_DEMO_GAME, runDir, readText(MORVITH_DEMO_REPLAY));
    ASSERT_EQ(run.status, 0) << mt::describe(run);

    const auto messages = run.events("message");
    ASSERT_GE(messages.size(), 10u) << mt::describe(run);
    EXPECT_EQ(messages.front()["text"].toString(), QString::fromUtf8("雪の降る朝、雪斗は目を覚ました。"));
    EXPECT_EQ(messages[2]["text"].toString(), QString::fromUtf8("「おはよう、ハル。よく眠れた？」"));
    EXPECT_EQ(messages.back()["text"].toString(), QString::fromUtf8("――おしまい――"));

    // The story ends with its end command, not with the replay.
    EXPECT_TRUE(run.events("replay-end").empty()) << mt::describe(run);
    const auto exits = run.events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["status"].toInt(), 0);
    const auto vars = run.events("vars");
    ASSERT_EQ(vars.size(), 1u);
    bool sawWalks = false;
    for (const auto& row : vars[0]["rows"].toArray()) {
        if (row.toObject()["name"].toString() == "walks") {
            sawWalks = true;
            EXPECT_EQ(row.toObject()["number"].toInt(), 3);
        }
    }
    EXPECT_TRUE(sawWalks) << mt::describe(run);

    // The text window is on the screen with the greeting.
    const QImage greeting = run.shot("greeting.png");
    ASSERT_FALSE(greeting.isNull());
    EXPECT_EQ(greeting.size(), QSize(800, 600));
    std::filesystem::remove_all(runDir);
}

}  // namespace
