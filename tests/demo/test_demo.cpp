// The demo game: its replay plays every branch from start to end, it uses
// every command of the language, and the tools find nothing wrong with it.
#include "tests/support/HeadlessRun.h"
#include "tests/support/Process.h"

#include <QJsonArray>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <unistd.h>

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string readText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One entry per event, in order; an event without the field gives an empty string, so indices
// still match those of the events.
std::vector<std::string> texts(const std::vector<QJsonObject>& events, const char* field) {
    std::vector<std::string> out;
    for (const QJsonObject& e : events) out.push_back(e[field].toString().toStdString());
    return out;
}

// Whether `wanted` appears in `all` in this order (other items between).
::testing::AssertionResult inOrder(const std::vector<std::string>& all, const std::vector<std::string>& wanted) {
    size_t at = 0;
    // Taking the earliest match for each item is enough: a later match could only leave less of
    // the list for the items that follow.
    for (const std::string& w : wanted) {
        while (at < all.size() && all[at] != w) ++at;
        if (at == all.size()) return ::testing::AssertionFailure() << "not found in order: " << w;
        // Moves past the match, so an item wanted twice must be there twice.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

// The demo is played once for the whole suite, and the tests only read what that run recorded. A
// test that changed it would affect the others.
class Demo : public ::testing::Test {
protected:
    static mt::HeadlessRun* run;
    static std::filesystem::path runDir;

    static void SetUpTestSuite() {
        runDir = std::filesystem::temp_directory_path() / ("morvith-demo-" + std::to_string(getpid()));
        std::filesystem::create_directories(runDir);
        run = new mt::HeadlessRun(mt::runHeadlessIn(MORVITH_DEMO_GAME, runDir, readText(MORVITH_DEMO_REPLAY)));
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
        std::filesystem::remove_all(runDir);
    }
};

mt::HeadlessRun* Demo::run = nullptr;
std::filesystem::path Demo::runDir;

TEST_F(Demo, PlaysFromStartToEndWithTheRenamedHero) {
    ASSERT_EQ(run->status, 0) << mt::describe(*run);

    const auto messages = run->events("message");
    ASSERT_GE(messages.size(), 10u) << mt::describe(*run);
    EXPECT_EQ(messages.front()["text"].toString(), QString::fromUtf8("雪の降る朝、雪斗は目を覚ました。"));
    // The first message has 雪斗 and this one ハル, so the new name must take effect in between.
    EXPECT_EQ(messages[2]["text"].toString(), QString::fromUtf8("「おはよう、ハル。よく眠れた？」"));
    EXPECT_EQ(messages.back()["text"].toString(), QString::fromUtf8("――おしまい――"));

    // The story ends with its end command, not with the replay.
    EXPECT_TRUE(run->events("replay-end").empty()) << mt::describe(*run);
    const auto exits = run->events("exit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0]["status"].toInt(), 0);
    const auto vars = run->events("vars");
    ASSERT_EQ(vars.size(), 1u);
    // Without this flag a table with no walks row would pass, since the check inside the loop
    // would never run.
    bool sawWalks = false;
    for (const auto& row : vars[0]["rows"].toArray()) {
        if (row.toObject()["name"].toString() == "walks") {
            sawWalks = true;
            // Matches the three path choices the replay makes.
            EXPECT_EQ(row.toObject()["number"].toInt(), 3);
        }
    }
    EXPECT_TRUE(sawWalks) << mt::describe(*run);

    // The text window is on the screen with the greeting.
    const QImage greeting = run->shot("greeting.png");
    ASSERT_FALSE(greeting.isNull());
    EXPECT_EQ(greeting.size(), QSize(800, 600));
}

TEST_F(Demo, TheReplayPlaysEveryBranch) {
    ASSERT_EQ(run->status, 0) << mt::describe(*run);
    // Every branch leaves its own message, in this order.
    EXPECT_TRUE(inOrder(texts(run->events("message"), "text"),
                        {
                            "右クリックのメニューから、主人公の名前を変えることもできます。",
                            "去年の冬の写真を見ます。",          // hover script of the photo button
                            "雪の町へ、散歩に出かけます。",      // hover script of the walk button
                            "「どこへ行こうか、ハル。」",
                            "「川は半分だけ凍っていた。」",      // first option
                            "ハルが小さく手を振ると、",
                            "「少し休んで、また歩きだした。」",  // more walks to go
                            "「商店街には、焼きいもの屋台が出ていた。」",  // second option
                            "「少し休んで、また歩きだした。」",
                            "「境内に、誰かが作った雪だるまが立っていた。」",  // third option
                            "「せっかく来たんだから、引いてみようよ。」",  // the fortune declined
                            "「大吉だ！　ええと……〈待ち人、すぐそばにあり〉。」",  // and drawn
                            "「日が暮れて、空に星が出てきた。」",  // the last walk is over
                            "「流れ星だ！」",
                            "「明日はきっと晴れるよ。」",        // a variable's text as a message
                            "右上のボタンで、タイトルに戻れます。",
                            "「去年の冬、二人で撮った写真だ。」",  // the photo from the title
                            "ふと、子どもの頃の冬を思い出す。",  // the call
                            "「雪だるまを作って、日が暮れるまで遊んだあの日のことを。」",
                            "――おしまい――",
                        }));
    // Compared whole, unlike the messages: one more or one fewer choice fails. The first fortune
    // is declined, the second drawn.
    EXPECT_EQ(texts(run->events("choice"), "name"),
              (std::vector<std::string>{"path", "path", "path", "fortune", "fortune"}));
    const std::vector<mt::BoxLine> boxes = mt::boxLines(*run);
    ASSERT_EQ(boxes.size(), 1u) << mt::describe(*run);
    EXPECT_EQ(boxes[0].text, "タイトル画面に戻ります?");
    EXPECT_EQ(boxes[0].answer, "yes");
    EXPECT_TRUE(inOrder(texts(run->events("background"), "name"),
                        {"bg_snow.bmp", "title.bmp", "street.bmp", "river_tall.bmp", "street.bmp", "town_wide.bmp",
                         "street.bmp", "shrine.bmp", "bg_snow.bmp", "title.bmp", "bg_snow.bmp"}))
        << run->traceText();
    // A set drops repeats and order but must match exactly: a mode missing from the trace fails,
    // and so does one not listed here.
    std::set<int> effectModes;
    for (const QJsonObject& e : run->events("effect")) effectModes.insert(e["mode"].toInt());
    EXPECT_EQ(effectModes, (std::set<int>{1, 2, 3})) << run->traceText();
    std::set<int> sequenceTypes;
    for (const QJsonObject& e : run->events("sequence")) sequenceTypes.insert(e["type"].toInt());
    EXPECT_EQ(sequenceTypes, (std::set<int>{0, 1, 2, 3, 4, 10})) << run->traceText();
    std::set<int> transitions;
    for (const QJsonObject& e : run->events("background")) transitions.insert(e["effect"].toInt());
    EXPECT_EQ(transitions, (std::set<int>{0, 1, 3, 4, 5, 6, 8, 100})) << run->traceText();
    std::set<std::string> viewed;
    for (const QJsonObject& e : run->events("viewer")) viewed.insert(e["path"].toString().toStdString());
    // Two different paths; viewing the same picture again would not raise the count.
    EXPECT_EQ(viewed.size(), 2u) << run->traceText();
}

// Reads the script's source and does not play it, so a command counts as used even where no run
// would reach it.
TEST(DemoScript, UsesEveryCommandOfTheLanguage) {
    const std::set<std::string> commands = {
        "411",  "412",  "414",  "550",   "984",   "988",   "1404",  "1470",  "1515",  "1990",  "2315",
        "2630", "2633", "2841", "2842",  "3230",  "3333",  "4071",  "4073",  "4451",  "5689",  "6542",
        "6990", "6991", "7115", "8001",  "8002",  "8004",  "8010",  "9114",  "19101", "21470", "23188",
        "31651", "50001", "50002", "50014", "50032", "50080", "50083", "51100"};
    std::set<std::string> used;
    std::istringstream in(readText(MORVITH_DEMO_SCRIPT));
    for (std::string line; std::getline(in, line);) {
        // Leading semicolons are skipped; an empty line, or one of semicolons alone, has nothing
        // left and is passed over.
        const size_t start = line.find_first_not_of(";");
        if (start == std::string::npos) continue;
        // The first field: in ";;9114;100" start is 2 and the next semicolon is at 6, which gives
        // "9114". With no semicolon left, find returns npos and substr takes the rest of the line.
        const std::string first = line.substr(start, line.find(';', start) - start);
        // The cast matters where char is signed: there a byte from 0x80 up is negative and the
        // comparison would never hold.
        if (!first.empty() && static_cast<unsigned char>(first[0]) >= 0x80) used.insert("984");  // a message
        // A message's own text goes in as well, which changes nothing: the set is only asked for
        // the listed commands.
        used.insert(first);
    }
    for (const std::string& c : commands) EXPECT_TRUE(used.count(c)) << "the demo does not use " << c;
}

TEST(DemoScript, TheToolsFindNothingWrong) {
    mt::ProcessResult lint = mt::runProcess({mt::toolBinary(), "lint", MORVITH_DEMO_SCRIPT, "--game", MORVITH_DEMO_GAME});
    EXPECT_EQ(lint.status, 0) << lint.output;
    // Looked for in the output as well, so that a warning fails the test even if lint still ends
    // with status 0.
    EXPECT_EQ(lint.output.find(": warning: "), std::string::npos) << lint.output;
    EXPECT_EQ(lint.output.find(": error: "), std::string::npos) << lint.output;
    mt::ProcessResult check = mt::runProcess({mt::toolBinary(), "check", MORVITH_DEMO_GAME});
    EXPECT_EQ(check.status, 0) << check.output;
    // The colon and space in front belong to the pattern: with them, "10 errors" cannot match.
    EXPECT_NE(check.output.find(": 0 errors, 0 warnings: ready to play"), std::string::npos) << check.output;
}

}  // namespace
