// Reading replay files: every kind of line, comments, and the messages for
// bad lines.
#include "platform/files/Codepage.h"
#include "platform/headless/Replay.h"
#include "platform/Win32Types.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

using namespace plat;

namespace {

// One text holds every command in a form that must parse, and the checks below walk the result in
// order. Physical line numbers and indexes in `r.lines` drift apart, since lines without a command
// take a number but no entry.
TEST(ReplayParse, EveryKindOfLine) {
    // The text also begins with a UTF-8 byte order mark and ends one line with CR LF; neither may
    // reach a command or shift the line count.
    const char* text =
        "\xEF\xBB\xBF# a whole-line comment\n"
        "move 10 20\n"
        "click 799 599   # trailing comment\r\n"
        "\n"
        "   \t\n"
        "rclick -5 +7\n"
        "key space\n"
        "key escape\n"
        "key return\n"
        "key ctrl\n"
        "key tab\n"
        "key q\n"
        "key Q\n"
        "key 7\n"
        "wait 1500\n"
        "answer ok\n"
        "answer no\n"
        "menu rename\n"
        "dialog 太郎 - たろう ok\n"
        "dialog - - - cancel\n"
        "shot screens/first.png\n"
        "quit\n";
    Replay r;
    std::string error;
    ASSERT_TRUE(parseReplay(text, "play.txt", r, error)) << error;
    // 22 physical lines, less the comment, the empty line and the one of blanks only, leave 19.
    ASSERT_EQ(r.lines.size(), 19u);
    EXPECT_EQ(r.file, "play.txt");

    const ReplayLine& move = r.lines[0];
    EXPECT_EQ(move.kind, ReplayKind::Move);
    EXPECT_EQ(move.line, 2);
    EXPECT_EQ(move.x, 10);
    EXPECT_EQ(move.y, 20);

    EXPECT_EQ(r.lines[1].kind, ReplayKind::Click);
    EXPECT_EQ(r.lines[1].line, 3);
    EXPECT_EQ(r.lines[1].x, 799);
    // The source kept for a line has lost its trailing comment, the blanks before it and the
    // carriage return.
    EXPECT_EQ(r.lines[1].source, "click 799 599");

    EXPECT_EQ(r.lines[2].kind, ReplayKind::RClick);
    EXPECT_EQ(r.lines[2].line, 6);
    EXPECT_EQ(r.lines[2].x, -5);
    // A leading plus sign is accepted as well as a minus.
    EXPECT_EQ(r.lines[2].y, 7);

    // In the order of the key lines, entries 3 to 10. A letter gives its capital's key code
    // whichever case is written, so `q` and `Q` both expect 'Q'.
    const unsigned keys[] = {VK_SPACE, VK_ESCAPE, VK_RETURN, VK_CONTROL, VK_TAB, 'Q', 'Q', '7'};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(r.lines[3 + i].kind, ReplayKind::Key);
        EXPECT_EQ(r.lines[3 + i].key, keys[i]) << i;
    }

    EXPECT_EQ(r.lines[11].kind, ReplayKind::Wait);
    EXPECT_EQ(r.lines[11].ms, 1500u);
    EXPECT_EQ(r.lines[12].kind, ReplayKind::Answer);
    EXPECT_EQ(r.lines[12].answer, IDOK);
    EXPECT_EQ(r.lines[13].answer, IDNO);
    EXPECT_EQ(r.lines[14].kind, ReplayKind::Menu);
    EXPECT_EQ(r.lines[14].name, "rename");

    const ReplayLine& dialog = r.lines[15];
    EXPECT_EQ(dialog.kind, ReplayKind::Dialog);
    EXPECT_EQ(dialog.answer, IDOK);
    ASSERT_EQ(dialog.texts.size(), 3u);
    EXPECT_EQ(dialog.texts[0], cp932("太郎"));  // held in CP932, as the dialog holds it
    // A lone `-` stands for an empty text, because words split at blanks could not show one.
    EXPECT_EQ(dialog.texts[1], "");
    EXPECT_EQ(dialog.texts[2], cp932("たろう"));
    EXPECT_EQ(r.lines[16].answer, IDCANCEL);
    // Cancelling does not drop the texts: three dashes still give three empty strings.
    EXPECT_EQ(r.lines[16].texts, (std::vector<std::string>{"", "", ""}));

    EXPECT_EQ(r.lines[17].kind, ReplayKind::Shot);
    EXPECT_EQ(r.lines[17].name, "screens/first.png");
    EXPECT_EQ(r.lines[18].kind, ReplayKind::Quit);
    EXPECT_EQ(r.lines[18].line, 22);
}

TEST(ReplayParse, LinesThatFollowTexts) {
    Replay r;
    std::string error;
    // The first line has two blanks inside its text and the last is only a slash, the two inputs
    // where splitting into words or looking for slashes could go astray.
    ASSERT_TRUE(parseReplay("until 「山の  上」\nuntil /^「山.*寒/\nchoose 山へ登る\nuntil /\n", "r", r, error)) << error;
    ASSERT_EQ(r.lines.size(), 4u);
    // Words are joined by one space, as the source of every line is.
    EXPECT_EQ(r.lines[0].kind, ReplayKind::Until);
    EXPECT_EQ(r.lines[0].name, "「山の 上」");
    EXPECT_FALSE(r.lines[0].regex);
    // The slashes only mark an expression and are not part of the name.
    EXPECT_EQ(r.lines[1].name, "^「山.*寒");
    EXPECT_TRUE(r.lines[1].regex);
    EXPECT_EQ(r.lines[2].kind, ReplayKind::Choose);
    EXPECT_EQ(r.lines[2].name, "山へ登る");
    // A lone slash is a text, not an empty expression.
    EXPECT_EQ(r.lines[3].name, "/");
    EXPECT_FALSE(r.lines[3].regex);

    // Each bad line is paired with a part of the message it must give.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"until", "until TEXT or until /REGEX/"},
        {"choose", "choose TEXT"},
        {"until /a(/", "'a(' is not a regular expression"},
        {"choose 😀", "code page 932"},
    };
    // `error` is reused, but each expected part differs, so a message left from the case before
    // would not pass.
    for (const auto& [line, why] : bad) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(parseReplay(std::string(line) + "\n", "r", r, error));
        EXPECT_NE(error.find(std::string("r:1: ")), std::string::npos) << error;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST(ReplayParse, AnEmptyReplayHasNoLines) {
    Replay r;
    std::string error;
    // No commands is a success with an empty list, not an error, whether the text is empty or
    // holds only comments.
    ASSERT_TRUE(parseReplay("", "empty", r, error));
    EXPECT_TRUE(r.lines.empty());
    ASSERT_TRUE(parseReplay("# nothing\n\n", "empty", r, error));
    EXPECT_TRUE(r.lines.empty());
}

TEST(ReplayParse, BadLinesAreReportedWithFileAndLine) {
    struct Case {
        const char* line;
        // Null marks a line that must parse.
        const char* says;  // a part of the message
    } cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"move 1", "move X Y"},
        {"move 1 2 3", "move X Y"},
        {"click a b", "whole numbers"},
        {"click 1 40000", "whole numbers"},
        {"key", "key NAME"},
        {"key f1", "unknown key 'f1'"},
        {"key ab", "unknown key 'ab'"},
        {"wait", "wait MS"},
        {"wait -5", "milliseconds"},
        {"wait 1.5", "milliseconds"},
        {"wait 99999999999", "milliseconds"},
        {"answer maybe", "ok, cancel, yes or no"},
        {"answer", "answer ok|cancel|yes|no"},
        {"menu", "menu ITEM"},
        {"dialog a b c", "dialog NAME NICK READING ok|cancel"},
        {"dialog ok", nullptr},  // fine: no edit box texts
        {"dialog 😀 - - ok", "code page 932"},
        {"shot", "shot FILE"},
        {"shot ../out.png", "relative path"},
        {"shot /tmp/out.png", "relative path"},
        {"shot a/./b.png", "relative path"},
        {"quit now", "quit"},
        {"Move 1 2", "unknown command 'Move'"},
    };
    // Coordinates have a range as well as a form: 40000 is a whole number and still refused.
    // `dialog` takes no texts or all three, so `dialog ok` passes where `dialog a b c` does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("move 1 1\n# comment\n\n") + c.line + "\nquit\n";
        Replay r;
        std::string error;
        const bool ok = parseReplay(text, "dir/play.txt", r, error);
        if (!c.says) {
            EXPECT_TRUE(ok) << error;
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(r.lines.empty());
        // Searching backwards from position 0 can match only at the start, so the message must
        // begin with the file and line.
        EXPECT_EQ(error.rfind("dir/play.txt:4: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message is a single line, with no line break taken over from the text.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(ReplayParse, LoadReadsAFileAndReportsAMissingOne) {
    const std::string path = mt::testFile("play.txt");
    {
        // The inner block closes the stream, so the bytes are on disk before the file is loaded.
        std::ofstream out(path, std::ios::binary);
        out << "move 1 2\nkey space\nbogus\n";
    }
    Replay r;
    std::string error;
    EXPECT_FALSE(loadReplay(path, r, error));
    EXPECT_EQ(error, path + ":3: unknown command 'bogus'");

    {
        // Opening the file again empties it, so only the two good lines remain.
        std::ofstream out(path, std::ios::binary);
        out << "move 1 2\nkey space\n";
    }
    ASSERT_TRUE(loadReplay(path, r, error)) << error;
    EXPECT_EQ(r.lines.size(), 2u);
    // With the file removed, the same path serves for the missing file below.
    std::remove(path.c_str());

    EXPECT_FALSE(loadReplay(path, r, error));
    EXPECT_NE(error.find(path), std::string::npos);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
