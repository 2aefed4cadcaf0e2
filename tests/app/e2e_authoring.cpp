// What game authors use beside the story: a replay that waits for a message
// and picks a menu line by its text, the shots folder, starting at a
// section with variables set, the starter game of `morvith-tool new`, and
// the line on standard error for a jump to a section that does not exist.
#include "tests/support/HeadlessRun.h"
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Texts come out in trace order, so a test can compare the whole list with what the story should
// show. toStdString gives UTF-8, which the Japanese literals here must match byte for byte.
std::vector<std::string> messageTexts(const mt::HeadlessRun& run) {
    std::vector<std::string> out;
    for (const QJsonObject& o : run.events("message")) out.push_back(o["text"].toString().toStdString());
    return out;
}

// A menu of three after a greeting; each option says where the walk went.
std::string walkStory(const std::string& before, const std::string& options) {
    // The caller's opening lines define the variable place. It is set to 0 after the options, and
    // the block under place==0 jumps back to the section wait until an option's body has set
    // another number. Only place 2 shows the mountain message; the closing message follows for any
    // choice.
    return before +
           "「どこへ行こう。」\n" + options +
           "51100;place=0\n"
           "2841;where;1;1\n"
           "[147]wait\n"
           "50080;place==0\n"
           "{\n"
           "21470\n"
           "7115;wait\n"
           "}\n"
           "8002;where\n"
           "50080;place==2\n"
           "{\n"
           "「山の上は寒かった。」\n"
           "}\n"
           "「おしまい。」\n"
           "3230\n";
}

// An option is its label, the number it gives place, and 411 to return from its body. The number
// belongs to the label and not to the position in the menu, so 山 gives 2 wherever it stands.
const char kSea[] = "8001;where;海\n51100;place=1\n411\n[8003]\n";
const char kHill[] = "8001;where;山\n51100;place=2\n411\n[8003]\n";
const char kHome[] = "8001;where;家\n51100;place=3\n411\n[8003]\n";

// The same replay keeps working when lines are added before the menu and the
// options change their order.
TEST(AuthorReplay, UntilAndChooseFollowTheTextNotThePlace) {
    // Plain text after until matches a part of the message; text between slashes is a regular
    // expression. The last click leaves the mountain message for the closing one.
    const std::string replay = "until どこへ\nchoose 山\nuntil /^「山.*寒/\nclick 400 100\n";
    // The second version adds three messages before the menu and moves 山 from second to last, so a
    // replay that counted clicks or menu lines would go astray.
    const std::vector<std::string> versions = {
        walkStory("50001;place;0\n", std::string(kSea) + kHill + kHome),
        walkStory("50001;place;0\n「朝だ。」\n「顔を洗う。」\n「外は晴れ。」\n", std::string(kHome) + kSea + kHill),
    };
    for (const std::string& story : versions) {
        SCOPED_TRACE(story);
        mt::GameFolder game;
        ASSERT_TRUE(game.writeGame(story));
        const mt::HeadlessRun run = mt::runHeadless(game, replay);
        ASSERT_EQ(run.status, 0) << mt::describe(run);
        const std::vector<std::string> shown = messageTexts(run);
        // Greeting, mountain and ending make at least three. The check also guards the index
        // size() - 2 below; only the last two are compared, because the number of messages before
        // them differs between the versions.
        ASSERT_GE(shown.size(), 3u) << mt::describe(run);
        EXPECT_EQ(shown[shown.size() - 2], "「山の上は寒かった。」");
        EXPECT_EQ(shown.back(), "「おしまい。」");
    }
}

// The menu offers only 海 and 家. The 1 in the expected text is the line of the replay that failed,
// and status 3 marks a replay that could not be carried out.
TEST(AuthorReplay, AMenuWithoutTheLineFailsTheRunAndSaysWhich) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(walkStory("50001;place;0\n", std::string(kSea) + kHome)));
    const mt::HeadlessRun run = mt::runHeadless(game, "choose 山\n");
    EXPECT_EQ(run.status, 3) << mt::describe(run);
    EXPECT_NE(run.output.find(":1: the menu shown has no line '山'"), std::string::npos) << run.output;
    ASSERT_EQ(run.events("replay-failed").size(), 1u) << mt::describe(run);
}

// Both messages are shown because until moves the story on past each one that does not match.
// After the last there is nothing left to match, and the 5000 ms limit ends the run with status 4.
TEST(AuthorReplay, UntilAMessageThatNeverComesEndsAtTheTimeLimit) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("「一」\n「二」\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "until 三\n", {"--max-ms", "5000"});
    EXPECT_EQ(run.status, 4) << mt::describe(run);
    EXPECT_EQ(messageTexts(run), (std::vector<std::string>{"「一」", "「二」"}));
}

// Status 2, not 3: the replay itself is malformed. The message quotes the pattern without its
// slashes.
TEST(AuthorReplay, ABadRegularExpressionIsAReplayError) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("「一」\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "until /([/\n");
    EXPECT_EQ(run.status, 2) << mt::describe(run);
    EXPECT_NE(run.output.find(":1: '([' is not a regular expression"), std::string::npos) << run.output;
}

TEST(AuthorReplay, TheShotsFolderIsMadeAndAShotThatCannotBeWrittenFailsTheRun) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame("「一」\n「二」\n"));
    // Neither new/shots nor the folder deep named in the replay exists beforehand, so the player
    // has to make both.
    const fs::path run1 = game.newRunFolder();
    const mt::HeadlessRun made = mt::runHeadlessIn(game.path(), run1, "shot deep/one.png\nclick 400 100\n",
                                                   {"--shots", (run1 / "new" / "shots").string()});
    ASSERT_EQ(made.status, 0) << mt::describe(made);
    EXPECT_GT(fs::file_size(run1 / "new" / "shots" / "deep" / "one.png"), 0u);

    // The shots folder's place is a file: nothing can be written under it.
    const fs::path run2 = game.newRunFolder();
    // The temporary stream closes at the end of this statement, so the file is in place before the
    // player starts.
    std::ofstream(run2 / "blocked") << "a file";
    const mt::HeadlessRun failed =
        mt::runHeadlessIn(game.path(), run2, "shot one.png\nclick 400 100\n", {"--shots", (run2 / "blocked").string()});
    EXPECT_EQ(failed.status, 3) << mt::describe(failed);
    EXPECT_NE(failed.output.find("cannot write the shot " + (run2 / "blocked" / "one.png").string() + ": "),
              std::string::npos)
        << failed.output;
    // One message only: the run stopped at the failed shot, and the click after it never brought
    // up the second.
    EXPECT_TRUE(messageTexts(failed).size() == 1u) << mt::describe(failed);
}

// The definition of mood stands before scene2, so a run that starts at the section skips it.
const char kScenes[] =
    "50001;mood;0\n"
    "「序章」\n"
    "[147]scene2\n"
    "50080;mood==5\n"
    "{\n"
    "「機嫌がいい。」\n"
    "}\n"
    "「二章」\n"
    "3230\n";

TEST(StartAtSection, TheStoryStartsThereWithTheVariablesSet) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kScenes));
    const mt::HeadlessRun run =
        mt::runHeadless(game, "click 400 100\nclick 400 100\n", {"--section", "scene2", "--set", "mood=5"});
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_EQ(messageTexts(run), (std::vector<std::string>{"「機嫌がいい。」", "「二章」"}));

    // Without --set the scene sees no variable.
    const mt::HeadlessRun plain = mt::runHeadless(game, "click 400 100\n", {"--section", "scene2"});
    EXPECT_EQ(messageTexts(plain), (std::vector<std::string>{"「二章」"})) << mt::describe(plain);
}

TEST(StartAtSection, AMissingSectionOrABadSetIsSaid) {
    mt::GameFolder game;
    ASSERT_TRUE(game.writeGame(kScenes));
    const mt::HeadlessRun missing = mt::runHeadless(game, "click 400 100\n", {"--section", "scene9"});
    EXPECT_EQ(missing.status, 2) << mt::describe(missing);
    EXPECT_NE(missing.output.find("the script has no section 'scene9'"), std::string::npos) << missing.output;
    // An unknown section does not fall back to the start of the story: nothing is shown.
    EXPECT_TRUE(messageTexts(missing).empty());

    const mt::ProcessResult bad = mt::runProcess({mt::playerBinary(), "--game", game.path().string(), "--headless",
                                                  "--set", "novalue"});
    EXPECT_EQ(bad.status, 2) << bad.output;
    EXPECT_NE(bad.output.find("--set needs VAR=VALUE"), std::string::npos) << bad.output;
}

TEST(MissingSection, AJumpNamesTheSectionAndThePlaceOnStandardError) {
    mt::GameFolder game;
    // Byte 24 is the place just after the name: 11 bytes for the first line and 13 for the second,
    // each line end counted as one. Execution goes on from there, so the message still appears.
    ASSERT_TRUE(game.writeGame("[147]start\n7115;nowhere\n「続き」\n"));
    const mt::HeadlessRun run = mt::runHeadless(game, "click 400 100\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    EXPECT_NE(run.output.find("morvith: no section 'nowhere' at MAINSCR byte 24, section start; the script goes on "
                              "after the name"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(messageTexts(run), (std::vector<std::string>{"「続き」"}));

    // A button whose section does not exist says so too.
    mt::GameFolder buttons;
    // The section name gone is one of the button's own arguments. The expected text stops before
    // the byte number, so the position is not fixed here.
    ASSERT_TRUE(buttons.writeGame(
        "4071;b;g;10;10;textwindow_b1_on.bmp;textwindow_b1_off.bmp;-1;-1;14;gone;1\n「続き」\n"));
    const mt::HeadlessRun pressed = mt::runHeadless(buttons, "click 400 100\n");
    ASSERT_EQ(pressed.status, 0) << mt::describe(pressed);
    EXPECT_NE(pressed.output.find("morvith: no section 'gone' for the button 'b' at MAINSCR byte "), std::string::npos)
        << pressed.output;
}

// The starter game passes check and plays to its end, menu and all.
TEST(StarterGame, NewMakesAGameThatChecksAndPlaysToItsEnd) {
    mt::GameFolder scratch;
    // Only the parent folder exists; the tool must make mygame itself.
    const fs::path dir = scratch.newRunFolder() / "mygame";
    const mt::ProcessResult made = mt::runProcess({mt::toolBinary(), "new", dir.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_TRUE(fs::exists(dir / "source" / "script.txt"));
    EXPECT_TRUE(fs::exists(dir / "source" / "pictures" / "bindat.dat"));

    const mt::ProcessResult checked = mt::runProcess({mt::toolBinary(), "check", dir.string()});
    EXPECT_EQ(checked.status, 0) << checked.output;
    EXPECT_NE(checked.output.find(": 0 errors, 0 warnings: ready to play"), std::string::npos) << checked.output;

    // The title's button, then the greeting, the menu and the ending.
    const mt::HeadlessRun run = mt::runHeadlessIn(dir, scratch.newRunFolder(),
                                                  "click 400 444\nuntil おはよう\nchoose 山へ登る\nuntil おしまい\n"
                                                  "click 400 100\n");
    ASSERT_EQ(run.status, 0) << mt::describe(run);
    const std::vector<std::string> shown = messageTexts(run);
    EXPECT_EQ(shown, (std::vector<std::string>{"「おはよう、ハル。今日はどこへ行こうか。」",
                                               "「山の上から町が小さく見えた。」", "「おしまい。」"}));
    ASSERT_FALSE(run.events("exit").empty()) << mt::describe(run);
    EXPECT_EQ(run.events("exit").back()["status"].toInt(), 0);

    // A folder with something in it is left alone.
    const mt::ProcessResult again = mt::runProcess({mt::toolBinary(), "new", dir.string()});
    // The first call has filled the folder, so the same command must now refuse.
    EXPECT_EQ(again.status, 1) << again.output;
    EXPECT_NE(again.output.find("the folder is not empty"), std::string::npos) << again.output;
}

}  // namespace
