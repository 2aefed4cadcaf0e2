// Reloading the story from its source: the section the story was in starts
// again with the new text, variables stay, a source that does not compile
// is shown with its line and column and changes nothing.
#include "app/SourceWatch.h"
#include "data/Sections.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class SourceWatchTest : public ::testing::Test {
protected:
    mt::RecordingHost host;
    std::unique_ptr<Script> e = std::make_unique<Script>(host);
    fs::path dir;
    SourceWatch watch;

    SourceWatchTest() {
        std::string pattern = (fs::temp_directory_path() / "morvith-watch-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir = pattern;
        watch.source = dir / "script.txt";
    }
    ~SourceWatchTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    void writeSource(const std::string& utf8) { std::ofstream(watch.source, std::ios::binary) << utf8; }

    // The script loaded as the player loads it: the start-up copy and the
    // one the story runs in.
    void load(const std::string& utf8) {
        writeSource(utf8);
        std::string text, reason;
        size_t line = 0, column = 0;
        ASSERT_TRUE(compileSourceText(utf8, text, line, column, reason)) << reason;
        for (const char* name : {"MAINSCRIPT", "MAINSCR"}) {
            ScHead* head = nullptr;
            for (ScHead& row : e->headTable)
                if (!row.inUse && !head) head = &row;
            head->text = std::make_unique<char[]>(text.size() + 10);
            std::memcpy(head->text.get(), text.data(), text.size());
            head->textSize = text.size() + 10;
            head->cursor = head->text.get();
            head->inUse = 1;
            head->name = name;
            indexSections(*e, *head);
            head->cursor = head->text.get();
        }
        selectScript(*e, "MAINSCR");
    }
    void goTo(const char* section) {
        const ScIndex* s = findSection(*e, section);
        ASSERT_NE(s, nullptr);
        e->execState.curHead = s->headName;
        e->execState.scriptPos = s->textPos;
    }
    // The next `n` tokens from the script's place (UTF-8).
    std::string nextTokens(int n) {
        std::string out;
        ScriptPos p = e->execState.scriptPos;
        for (int i = 0; i < n; ++i) {
            p = readToken(*e, e->token, p, 0, false);
            out += (i ? " " : "") + plat::cp932ToUtf8(e->token);
        }
        return out;
    }
};

TEST_F(SourceWatchTest, TheSectionStartsAgainWithTheChangedLineAndVariablesStay) {
    load("50001;seen;3\n「一」\n[147]two\n「二」\n21470\n「三」\n");
    // What the story did before the reload: a variable changed.
    ScHensuu& seen = e->variableTable[0];
    seen.name = "seen";
    seen.number = 7;
    seen.inUse = 1;
    goTo("two");
    e->execState.scriptPos = readToken(*e, e->token, e->execState.scriptPos, 0, false);  // past 「二」
    const ScriptPos old = e->execState.scriptPos;

    writeSource("50001;seen;3\n「一」\n[147]two\n「二、書き直した」\n21470\n「三」\n");
    ASSERT_TRUE(reloadFromSource(*e, watch));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(nextTokens(2), "「二、書き直した」 21470");
    // The old text stays readable for whatever still points into it.
    EXPECT_EQ(std::string(old, 5), "21470");
    ASSERT_NE(findVariable(*e, "seen"), nullptr);
    EXPECT_EQ(findVariable(*e, "seen")->number, 7);
    // Jumps find the sections of the new text.
    EXPECT_EQ(findSection(*e, "two")->textPos, e->execState.scriptPos);
}

TEST_F(SourceWatchTest, ASourceThatDoesNotCompileIsShownWithItsPlaceAndChangesNothing) {
    load("「一」\n[147]two\n「二」\n");
    goTo("two");
    const ScriptPos before = e->execState.scriptPos;
    // U+00E9 has no code in code page 932: line 3, column 3.
    writeSource("「一」\n[147]two\n「二\xC3\xA9」\n");
    EXPECT_FALSE(reloadFromSource(*e, watch));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "script.txt:3:3: a character that code page 932 cannot write");
    EXPECT_EQ(e->execState.scriptPos, before);
    EXPECT_EQ(nextTokens(1), "「二」");
}

TEST_F(SourceWatchTest, AVanishedSectionRestartsTheStoryFromItsStart) {
    load("「一」\n[147]two\n「二」\n");
    goTo("two");
    writeSource("「一だけ」\n");
    ASSERT_TRUE(reloadFromSource(*e, watch));
    EXPECT_EQ(nextTokens(1), "「一だけ」");
}

TEST(SourceCompile, LineEndsAndPlacesOfFaults) {
    struct Case {
        std::string source;
        bool ok;
        std::string text;  // the compiled text, 0x01 shown as '|'
        size_t line, column;
    };
    const std::vector<Case> cases = {
        {"a\nb\r\nc", true, "a|b|c", 0, 0},
        {"\xEF\xBB\xBF" "x\n", true, "x|", 0, 0},
        {"ok\n\x01", false, "", 2, 1},
        {"ok\nあい\xF0\x9F\x98\x80", false, "", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::string text, reason;
        size_t line = 0, column = 0;
        EXPECT_EQ(compileSourceText(c.source, text, line, column, reason), c.ok);
        if (c.ok) {
            for (char& ch : text)
                if (ch == '\x01') ch = '|';
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_EQ(line, c.line);
            EXPECT_EQ(column, c.column);
        }
    }
}

}  // namespace
