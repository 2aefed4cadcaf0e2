// morvith-tool lint and check: findings at the right line and column, none
// for a correct script, the game folder's pictures and files, and damaged
// inputs that never crash the tool.
#include "tests/support/GameFolder.h"
#include "tests/tools/ToolRun.h"
#include "tools/formats/ArchiveFormat.h"
#include "tools/lint/Lint.h"

#include <functional>

#include <random>
#include <sstream>

namespace {

using mt::Bytes;
using mt::bytesOf;

// The lines of a tool's output that are findings or summaries, in order
// (the sanitizer's own notes are left out).
std::vector<std::string> reportLines(const std::string& output) {
    // Lines are chosen by the severity word between colons. A closing summary such as ": 1 error,
    // 0 warnings" has no such word in that form, so it is not counted as a finding.
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.find(": error: ") != std::string::npos || line.find(": warning: ") != std::string::npos ||
            line.find(": note: ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

// place has to match exactly, right after the file's path. contains may stand anywhere in the
// line, so the tables below can quote just the telling part of a message.
struct Expected {
    std::string place;     // "LINE:COLUMN: error", "LINE:COLUMN: warning" or "LINE:COLUMN: note"
    std::string contains;  // a piece of the finding's text
};

// A finding is checked for its position in the report as well as its text, so the expected lists
// must be in the order in which the tool prints them.
class Lint : public mt::ToolTest {
protected:
    // Lints `source` as SRC and compares the report line by line.
    void expectReport(const std::string& file, const std::vector<std::string>& args, const std::vector<Expected>& expected,
                      int status) {
        std::vector<std::string> all = {"lint", at(file)};
        all.insert(all.end(), args.begin(), args.end());
        const mt::ProcessResult r = tool(all);
        // The status is 1 as soon as one finding is an error; warnings and notes alone leave it 0.
        EXPECT_EQ(r.status, status) << r.output;
        const std::vector<std::string> lines = reportLines(r.output);
        // The loop runs to the longer of the two lists, so a finding that is missing and one too
        // many are both named instead of ending in an index past the end.
        for (size_t i = 0; i < std::max(lines.size(), expected.size()); ++i) {
            SCOPED_TRACE(i);
            if (i >= lines.size()) {
                ADD_FAILURE() << "missing: " << expected[i].place << ": ..." << expected[i].contains << "\n" << r.output;
                continue;
            }
            if (i >= expected.size()) {
                ADD_FAILURE() << "unexpected: " << lines[i];
                continue;
            }
            // rfind with position 0 can match just at the start of the line, so this is a test for
            // a prefix: the full path, then the place.
            EXPECT_EQ(lines[i].rfind(at(file) + ":" + expected[i].place + ": ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(expected[i].contains), std::string::npos) << lines[i];
        }
    }
};

// One instance of each finding lint makes about a script alone.
const char kFaulty[] =
    "50001;count;0\n"                       // 1
    "50001;count;1\n"                       // 2  defined again
    "7116\n"                                // 3  unknown command
    "jump\n"                                // 4  word naming no variable
    "7115;nowhere\n"                        // 5  no such section
    "414;count\n"                           // 6  call by a variable's value
    "51100;later+1\n"                       // 7  used before its define
    "50001;later;0\n"                       // 8
    "50080;flag==1\n"                       // 9  never defined
    "{\n"                                   // 10
    "「旗」\n"                              // 11
    "}\n"                                   // 12
    "\n"                                    // 13
    "50083\n"                               // 14 else not seen
    "{\n"                                   // 15
    "「別」\n"                              // 16
    "}\n"                                   // 17
    "50080;count!5\n"                       // 18 condition cannot be evaluated
    "{\n"                                   // 19
    "}\n"                                   // 20
    "51100;count=count+\n"                  // 21 calculation cannot be evaluated
    "2842;nomenu;1\n"                       // 22 menu without options
    "8001;many;一\n411\n[8003]\n"           // 23-25
    "8001;many;二\n411\n[8003]\n"           // 26-28
    "8001;many;三\n411\n[8003]\n"           // 29-31
    "8001;many;四\n411\n[8003]\n"           // 32-34
    "8001;many;五\n411\n[8003]\n"           // 35-37
    "8001;many;六\n411\n[8003]\n"           // 38-40
    "2842;many;1\n"                         // 41 six options
    "9114;wait\n"                           // 42 not a number
    "#コメント\n"                           // 43 shown as a message
    "「雪は夜のあいだに降りつもり、町の屋根という屋根を白くおおっていた。"
    "川の音も、遠くの汽車の音も、すべてが雪の中に吸いこまれて、世界はしんと静まりかえっている。"
    "窓を開けると、冷たい空気がほおをなで、はく息が白く見えた。」\n"  // 44 cut off
    "}\n"                                   // 45 '}' without '{'
    "¥100\n"                                // 46 one-way character
    "[147]scene\n"                          // 47
    "「場面」\n"                            // 48
    "[147]scene\n"                          // 49 defined twice
    "8001;last;最後\n"                      // 50 no [8003]
    "{\n";                                  // 51 never closed

const std::vector<Expected> kFaultyReport = {
    {"2:7: warning", "'count' is defined again"},
    {"3:1: warning", "unknown command 7116"},
    {"4:1: warning", "'jump' is neither a command nor a variable's name"},
    {"5:6: error", "no section 'nowhere' (jump)"},
    {"6:5: warning", "the call 'count' is a variable"},
    {"7:7: warning", "the variable 'later' is used before any 50001 defines it"},
    {"9:7: warning", "no 50001 defines a variable 'flag'"},
    {"11:1: warning", "no section BREAKID: the text window's title button"},
    {"14:1: error", "this else is not seen after a false condition"},
    {"18:7: error", "'!5': the character after '!' is taken as part of the comparison"},
    {"21:7: error", "the operator '+' has no operand after it"},
    {"22:6: error", "no 8001 defines options named 'nomenu'"},
    {"41:6: warning", "6 options are named 'many': only the first five are shown"},
    {"42:6: warning", "'wait' is not a number (milliseconds)"},
    {"43:1: warning", "is shown as a message: scripts have no comments"},
    {"44:1: error", "does not fit in the text window's three lines: '"},
    {"45:1: error", "'}' without a '{' before it"},
    {"46:1: warning", "'¥' (U+00A5) is compiled to CP932 5C"},
    {"49:1: warning", "the section 'scene' is defined again: jumps go to the first, at line 47"},
    {"50:1: error", "no [8003] after this 8001"},
    {"51:1: error", "'{' is never closed by '}'"},
};

TEST_F(Lint, EachFindingNamesItsLineAndColumn) {
    write("faulty.txt", std::string(kFaulty));
    // The list contains errors, so the status is 1 in both forms of the script.
    expectReport("faulty.txt", {}, kFaultyReport, 1);

    // The compiled script file gives the same findings; the one-way
    // character is already compiled there.
    ASSERT_EQ(tool({"compile", at("faulty.txt"), at("faulty.dat")}).status, 0);
    std::vector<Expected> compiled = kFaultyReport;
    compiled.erase(compiled.begin() + 17);
    expectReport("faulty.dat", {}, compiled, 1);
}

TEST_F(Lint, LimitsOfThePlayersTables) {
    // Each case is a whole script of its own with the complete list of findings it must give, so
    // an extra finding fails it as well.
    struct Case {
        const char* what;
        std::string source;
        std::vector<Expected> findings;
    };
    std::string variables, sections, regions;
    for (int i = 0; i < 51; ++i) variables += "50001;v" + std::to_string(i) + ";" + std::to_string(i) + "\n";
    for (int i = 0; i < 101; ++i) sections += "[147]s" + std::to_string(i) + "\n";
    for (int i = 0; i < 68; ++i) regions += "8001;r" + std::to_string(i) + ";x\n411\n[8003]\n";
    // Most cases go one step over a limit or leave out one thing. The 300-byte token gives two
    // findings at the same place, one for its length and one because no section has that name. A
    // block that starts after an empty line is reported at that empty line, where the '{' was
    // needed.
    const std::vector<Case> cases = {
        {"51 variables", variables, {{"51:1: error", "a 51st variable: the definition is ignored"}}},
        {"101 sections", sections, {{"101:1: error", "section 101: the player indexes only the first 100"}}},
        {"71 regions with the three buttons", regions, {{"202:1: error", "more than 70 regions are in use here"}}},
        {"a 300-byte token", "7115;" + std::string(300, 's') + "\n[147]x\n",
         {{"1:6: error", "a token of 300 bytes: the player reads only its first 299"}, {"1:6: error", "no section 'sss"}}},
        {"a 52-byte section name", "[147]" + std::string(52, 'n') + "\n",
         {{"1:1: error", "the section name has 52 bytes: at most 51 are allowed"}}},
        {"the block not on the next line", "50001;a;1\n50080;a==1\n\n{\n}\n",
         {{"3:1: error", "the block of 50080 must begin with '{'"}}},
        {"a condition without comparison", "50001;a;1\n50080;a=1\n{\n}\n", {{"2:7: error", "a single '=' assigns"}}},
        {"a define that cannot be computed", "50001;a;1+*2\n", {{"1:9: error", "the value cannot be computed"}}},
        {"a sequence without END", "6542;0;0;a.bmp;0;100\n", {{"1:1: error", "6542 without END"}}},
        {"a call shown as a message after the return", "414;場面\n[147]場面\n411\n",
         {{"1:5: warning", "after the return the run loop reads '場面' again, as a message"}}},
        {"names that are also variables", "50001;menu;0\n8001;menu;はい\n411\n[8003]\n2842;menu;1\n",
         {{"2:6: warning", "the option name 'menu' is also a variable's name: the player reads the variable's value"},
          {"5:6: warning", "the option name 'menu' is also a variable's name"}}},
        {"a hold that a click passes", "「待って」\n3333\n",
         {{"1:1: warning", "no section BREAKID"}, {"2:1: warning", "a click resumes the script after this 3333"}}},
        {"a calculation read again as a command", "51100;3+1\n",
         {{"1:7: error", "the calculation starts with a number"}, {"1:7: error", "reads the calculation's text again, as command 3"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("case.txt", c.source);
        // The expected status is read from the first finding alone, so a case that mixes
        // severities has to have an error first in its list. A case here may not have an empty
        // list either.
        expectReport("case.txt", {}, c.findings, c.findings[0].place.find("error") != std::string::npos ? 1 : 0);
    }
}

// The traps that remain after a script compiles: each reported once, at the
// place of its cause.
TEST_F(Lint, TrapsAreReportedAtTheirCause) {
    // The findings quote the cause and what the player does as a result, often with a second line
    // number, so the expected texts are longer than those in the tables above.
    struct Case {
        const char* what;
        std::string source;
        std::vector<Expected> findings;
    };
    const std::string title = "[147]BREAKID\n";
    // Columns count characters, not bytes: in 「やあ、%1。」 four characters stand before the percent
    // sign, which puts it at column 5. Where a sequence has no END, the lines after it are taken
    // as its pictures, so the unknown section further down gives no finding of its own. The
    // sequence that is split over two lines but ends properly must give none.
    const std::vector<Case> cases = {
        {"an option without [8003] in the middle of a menu",
         title + "8001;m;一\n411\n8001;m;二\n411\n[8003]\n2842;m;1\n",
         {{"2:1: error", "no [8003] ends this option before the next 8001 at line 4: that option becomes part of "
                         "this one's block and is never shown"}}},
        {"no BREAKID section for the text window's title button", "「こんにちは」\n3230\n",
         {{"1:1: warning", "no section BREAKID: the text window's title button (and a button with action 11) asks "
                           "its question and then does nothing"}}},
        {"a button's section runs on into the next section",
         title + "4071;b;g;0;0;on.bmp;off.bmp;-1;-1;14;go;1\n21470\n[147]go\n「押した」\n[147]next\n「次」\n",
         {{"2:38: error", "the section 'go' that this button runs has no 411 before the section 'next' at line 6: "
                          "the script runs on into it, still as the button's script"}}},
        {"a bound click section without a return",
         title + "8001;opt;はい\n411\n[8003]\n4073;opt;tap;0;0\n[147]tap\n「押した」\n",
         {{"5:10: error", "the section 'tap' that this button runs has no 411: the rest of the script runs as the "
                          "button's script"}}},
        {"an ASCII placeholder", title + "「やあ、%1。」\n",
         {{"2:5: warning", "'%1' is shown as it is: the name placeholders are the full-width '％１'"}}},
        {"a background without its mode", title + "2315;room.bmp;3\n「こんにちは」\n「次」\n",
         {{"2:1: error", "2315 is missing its mode on its line (it needs 2315;NAME;EFFECT;MODE (and an OFFSET when "
                         "MODE is not 0)): the player takes the message '「こんにちは」' from line 3 as its mode, "
                         "and that message is never shown"}}},
        {"a flash without its milliseconds", title + "19101;1;255;255;255\n「光」\n",
         {{"2:1: error", "19101 is missing its milliseconds on its line"}}},
        {"a wait without its milliseconds", title + "9114\nsleep\n",
         {{"2:1: error", "9114 is missing its milliseconds on its line (it needs 9114;MILLISECONDS): the player "
                         "takes 'sleep' from line 3 as its milliseconds"}}},
        {"a sequence without END reads on: one finding",
         title + "6542;0;0;a.bmp;10;30\n「一」\n9114;100\n「二」\n2315;bg.bmp;0;0\n「三」\n7115;nowhere\n",
         {{"2:1: error", "6542 without END: the rest of the script is read as its pictures"}}},
        {"a sequence that takes the next one's END",
         title + "6542;0;0;a.bmp;0\n「一」\n6542;0;0;b.bmp;0;0;END\n",
         {{"2:1: error", "6542 without END on its line: the player reads the lines after it as its pictures, up "
                         "to the END at line 4"}}},
        {"a sequence over several lines, well formed", title + "6542;0;0;a.bmp;\n0;0;END\n", {}},
        {"the tile effects", title + "2315;bg.bmp;100;0\n19101;2;8;0;0;0;5\n",
         {{"2:13: note", "the tile effect reveals only the top-left 640 × 480 of the screen"},
          {"3:9: note", "the tile effect reveals only the top-left 640 × 480 of the screen"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("case.txt", c.source);
        // The list may be empty here, for the well-formed sequence, so that is checked before
        // looking at the first entry. Notes, like warnings, leave the status at 0.
        const bool errors = !c.findings.empty() && c.findings[0].place.find("error") != std::string::npos;
        expectReport("case.txt", {}, c.findings, errors ? 1 : 0);
    }
}

// Every command with its operands, used as meant.
const char kClean[] =
    "50001;visits;0\n"
    "50001;mood;雪\n"
    "6990;春斗\n"
    "6991;ハル\n"
    "2630\n2633\n1990\n"
    "[147]start\n"
    "2315;bg.bmp;3;0\n"
    "2315;tall.bmp;0;1;0\n"
    "19101;1;255;255;255;100\n"
    "19101;2;3;0;0;0;20\n"
    "19101;2;0;bg.bmp\n"
    "19101;2;4;tall.bmp;1;20\n"
    "19101;3;1;0;100\n"
    "6542;100;80;sprite.bmp;300;80;sprite.bmp;10;30;END\n"
    "「こんにちは、％１。」\n"
    "988;続けて表示します。\n"
    "9114;200\n"
    "1470\n"
    "51100;visits+1\n"
    "50032;visits;1;6\n"
    "50014;mood;晴れ\n"
    "mood\n"
    "50080;visits>=3\n"
    "{\n"
    "「三回目です。」\n"
    "}\n"
    "50083\n"
    "{\n"
    "414;memory\n"
    "}\n"
    "8001;sel;右へ\n"
    "7115;right\n"
    "[8003]\n"
    "8001;sel;左へ\n"
    "7115;left\n"
    "[8003]\n"
    "2841;sel;1;1\n"
    ";3333\n"
    "[147]right\n"
    "8002;sel\n"
    "4071;look;buttons;700;20;on.bmp;off.bmp;-1;-1;15;bg.bmp;1\n"
    "4071;back;buttons;700;60;on.bmp;off.bmp;0;0;23;19;-1;14;start;0\n"
    "4073;back;0;hover;0\n"
    "1515;buttons\n"
    "31651;look\n"
    "1404;buttons\n"
    "8004;back\n"
    "23188;buttons;1\n"
    "8010;look\n"
    "4451;view.bmp\n"
    "5689\n"
    "550\n"
    "21470\n"
    "[147]left\n"
    "50002;visits\n"
    "3230\n"
    "[147]memory\n"
    "「昔のこと。」\n"
    "412\n"
    "[147]hover\n"
    "411\n"
    "[147]BREAKID\n"
    "7115;start\n";

// The script defines its variables before using them, ends its called sections with a return and
// has a BREAKID section, so it avoids the traps listed above. A new lint rule that is too strict
// will show up here.
TEST_F(Lint, ACorrectScriptGivesNoFinding) {
    write("clean.txt", std::string(kClean));
    // No game folder is given, so the pictures the script names are not looked up and need not
    // exist.
    const mt::ProcessResult r = tool({"lint", at("clean.txt")});
    EXPECT_EQ(r.status, 0) << r.output;
    // Notes count as findings too, so status 0 alone would not be enough.
    EXPECT_TRUE(reportLines(r.output).empty()) << r.output;
}

TEST_F(Lint, WithTheGameFolderPicturesAreLookedUp) {
    // The game folder is separate from the fixture's own folder, which holds the script; the two
    // are joined just by the --game argument.
    mt::GameFolder game;
    const Bytes picture = mt::makeSolidBmp(800, 600, 0x203040);
    // The member broken.bmp starts with the letters BM but has no valid picture after them, so
    // looking at the first two bytes is not enough to accept it.
    ASSERT_TRUE(game.writeGame("3230\n", {{"bg.bmp", picture},
                                          {"tall.bmp", mt::makeSolidBmp(800, 1200, 0x102030)},
                                          {"sprite.bmp", mt::makeSpriteBmp(40, 60, 0xFF0000, 5)},
                                          {"broken.bmp", bytesOf("BM not really")}}));
    // The three places a picture can come from are covered: the archive, CGDATA for loose.bmp, and
    // the game folder itself for view.bmp.
    game.writeLoose("loose.bmp", picture);
    game.writeFile("view.bmp", picture);
    write("pictures.txt",
          "2315;bg.bmp;0;0\n"           // 1 in the archive
          "2315;loose.bmp;0;0\n"        // 2 loose in CGDATA
          "2315;missing.bmp;0;0\n"      // 3 nowhere
          "6542;0;0;broken.bmp;0;0;END\n"  // 4 not a BMP
          "19101;2;0;tall.bmp;1\n"      // 5 a tall picture takes its direction
          "4451;view.bmp\n"             // 6 a file in the game folder
          "4451;bg.bmp\n"               // 7 the viewer takes no archive member
          "3230\n");
    expectReport("pictures.txt", {"--game", game.path().string()},
                 {{"3:6: error", "the picture 'missing.bmp' is neither a file in the game folder, nor in the archive"},
                  {"4:10: error", "'broken.bmp' is not a valid BMP picture"},
                  {"7:6: error", "the picture 'bg.bmp' is no file in the game folder or in CGDATA"}},
                 1);
}

TEST_F(Lint, DamagedScriptsNeverCrashIt) {
    // In-process: many damaged texts (the sanitizer build checks every read).
    std::mt19937 random(2026);
    // The faulty and the clean script are joined, so the damage falls on correct commands and on
    // ones that already lead into the error paths.
    const std::string good = std::string(kFaulty) + kClean;
    std::string cp932;
    for (char c : good) cp932 += c == '\n' ? '\x01' : c;  // bytes as they are: damage makes no valid text anyway
    // A round applies 1 to 12 changes on top of each other, starting from the undamaged text
    // again.
    for (int round = 0; round < 200; ++round) {
        std::string text = cp932;
        // Cutting the text at position 0 leaves it empty. The loop must stop then, because the
        // next line would take a remainder by zero.
        for (int i = 0; i < 1 + round % 12 && !text.empty(); ++i) {
            const size_t at = random() % text.size();
            // The five kinds of damage are a changed byte, a cut, one inserted character that has
            // a meaning in the syntax, up to 39 bytes removed, and a long run of one character.
            switch (random() % 5) {
            case 0: text[at] = static_cast<char>(random()); break;
            case 1: text.resize(at); break;
            // The remainder of 7 matches the seven characters of the literal. The last, 82, is a
            // CP932 lead byte, so it can swallow the byte after it as the second half of a
            // character.
            case 2: text.insert(text.begin() + static_cast<long>(at), "[{};,\x01\x82"[random() % 7]); break;
            // The length may reach past the end; erase then stops at the end of the string.
            case 3: text.erase(at, random() % 40); break;
            // Runs of up to 699 characters go past the limit of 299 bytes on a token, and runs of
            // '{' make deeply nested blocks.
            default: text.insert(at, std::string(random() % 700, static_cast<char>("x[;{\x01\x81"[random() % 6]))); break;
            }
        }
        // The null pointer means that no game folder is given, as for the tool without --game.
        const auto findings = lint::lintScript(text, nullptr);
        // The findings themselves are arbitrary here. What must hold is that each points into the
        // text or just behind its last byte, so that a line and column can be worked out from it.
        for (const lint::Finding& f : findings) EXPECT_LE(f.offset, text.size());
    }

    // Through the tool: empty, binary and truncated files in both forms.
    const std::vector<Bytes> inputs = {
        {}, bytesOf(std::string("\0\0\0", 3)), bytesOf("[147]"), bytesOf("50080;"), bytesOf("8001;a"),
        bytesOf("6542;1"), bytesOf("[" + std::string(5000, 'a')), mt::scrambleBlock(bytesOf("50080;a==1\x01{")),
        Bytes(3000, 0xFF)};
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(i);
        write("damaged.dat", inputs[i]);
        const mt::ProcessResult r = tool({"lint", at("damaged.dat")});
        // Both statuses are fine, since some of these inputs may pass as scripts. Any other value
        // means that the tool did not end in the normal way.
        EXPECT_TRUE(r.status == 0 || r.status == 1) << r.output;
    }
}

// It adds nothing to the base; having a class of its own puts the tests of the check command under
// their own name.
class Check : public mt::ToolTest {};

TEST_F(Check, AGoodFolderIsReadyToPlay) {
    mt::GameFolder game;
    // The script shows a message, so it needs the BREAKID section: without one there would be a
    // warning and the folder would not come out with zero findings.
    ASSERT_TRUE(game.writeGame("[147]BREAKID\n「こんにちは」\n3230\n"));
    const mt::ProcessResult r = tool({"check", game.path().string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(reportLines(r.output), std::vector<std::string>{}) << r.output;
    // The complete summary is compared, line end included, so "ready to play" must be the last
    // thing on that line.
    EXPECT_NE(r.output.find(game.path().string() + ": 0 errors, 0 warnings: ready to play\n"), std::string::npos)
        << r.output;
}

TEST_F(Check, EachMissingOrBrokenPartIsNamed) {
    // A case starts from a good game folder and breaks one thing in it, so the first finding can
    // be put down to that change.
    struct Case {
        const char* what;
        std::function<void(mt::GameFolder&)> spoil;
        // The text continues right after the folder's path, which is why each one begins with a
        // slash.
        std::string finding;  // after the folder's path
    };
    auto without = [](const std::string& name) {
        // The name is captured by value because this inner function runs later, in the loop below,
        // when the argument of the outer one is gone.
        return [name](mt::GameFolder& g) {
            mt::Members members = mt::standardInterface();
            members.erase(name);
            // The archive is written anew from the standard members less the one erased, which
            // replaces the good archive from writeGame.
            g.writeArchive(members);
        };
    };
    auto replaced = [](const std::string& name, Bytes bytes) {
        // The member is passed with its new bytes and takes the place of the standard one of that
        // name; the others stay good, so nothing else is reported first.
        return [name, bytes](mt::GameFolder& g) { g.writeGameArchive({{name, bytes}}); };
    };
    const std::vector<Case> cases = {
        {"no archive", [](mt::GameFolder& g) { std::filesystem::remove(g.file("bin/ql5_arc.dat")); },
         "/bin/ql5_arc.dat: error: the archive cannot be read"},
        {"a member outside the file",
         [](mt::GameFolder& g) {
             Bytes a = gamefile::writeArchive({{"cur.bmp", mt::makeSolidBmp(20, 20, 0)}});
             // The last 10 bytes belong to the only member, so the directory stays whole and its
             // entry now points past the end of the file. Just the beginning of the message is
             // compared, as the exact position is not the point here.
             a.resize(a.size() - 10);
             g.writeBin("ql5_arc.dat", a);
         },
         "/bin/ql5_arc.dat: error: byte "},
        {"no cur.bmp", without("cur.bmp"), "/cur.bmp: error: missing from the archive and from CGDATA"},
        {"a broken text window", replaced("textwindow.bmp", bytesOf("BMxxxx")),
         "/textwindow.bmp: error: the archive member textwindow.bmp is not a valid BMP picture"},
        {"no fade patterns", without("feadpat.dat"), "/feadpat.dat: error: missing"},
        {"fade patterns too long", replaced("feadpat.dat", Bytes(200, 0)), "/feadpat.dat: error: the archive member feadpat.dat has 200 bytes"},
        {"no tile order", without("bindat.dat"), "/bindat.dat: error: missing"},
        {"a short tile order", replaced("bindat.dat", Bytes(2000, 0)), "/bindat.dat: error: the archive member bindat.dat has 2000 bytes"},
        {"no script", [](mt::GameFolder& g) { std::filesystem::remove(g.file("bin/ql5_scr.dat")); },
         "/bin/ql5_scr.dat: error: missing"},
        {"a script with a fault", [](mt::GameFolder& g) { g.writeScript("7115;nowhere\n"); },
         "/bin/ql5_scr.dat:1:6: error: no section 'nowhere' (jump)"},
        {"a picture the script names is missing", [](mt::GameFolder& g) { g.writeScript("2315;gone.bmp;0;0\n"); },
         "/bin/ql5_scr.dat:1:6: error: the picture 'gone.bmp'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the damage of one from reaching the next.
        mt::GameFolder game;
        // This script shows no message, so it brings no warning about BREAKID, and the zero
        // warnings in the summary below hold.
        ASSERT_TRUE(game.writeGame("3230\n"));
        c.spoil(game);
        const mt::ProcessResult r = tool({"check", game.path().string()});
        EXPECT_EQ(r.status, 1) << r.output;
        const std::vector<std::string> lines = reportLines(r.output);
        // This check must end the test when it fails, because the next one reads the first line.
        ASSERT_FALSE(lines.empty()) << r.output;
        // Just the first finding is compared. A spoiled part may lead to further errors, which the
        // count in the summary then covers.
        EXPECT_EQ(lines[0].rfind(game.path().string() + c.finding, 0), 0u) << r.output;
        // The summary comes last and counts the errors.
        EXPECT_NE(r.output.rfind(game.path().string() + ": " + std::to_string(lines.size()) +
                                 (lines.size() == 1 ? " error, 0 warnings\n" : " errors, 0 warnings\n")),
                  std::string::npos)
            << r.output;
    }
}

}  // namespace
