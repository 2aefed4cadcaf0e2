// Reading tokens: separators, brackets, line reads, the end of the text,
// over-long tokens, and substitution of variable names.
#include "ScriptFixture.h"

#include <cstring>

namespace scripttest {
namespace {

class Tokenizer : public ScriptTest {
protected:
    // Reads one token from the start of `utf8`; returns the offset the next read starts at.
    ptrdiff_t readFrom(const std::string& utf8, uint8_t stop = 0, bool substitute = false) {
        ScriptPos start = load(utf8);
        ScriptPos next = readToken(*e, e->token, start, stop, substitute);
        return next - start;
    }
};

struct TokenCase {
    const char* text;
    uint8_t stop;
    const char* token;
    const char* rest;  // the text the next read starts at
};

TEST_F(Tokenizer, ReadsTokensByTheSeparatorRules) {
    const TokenCase cases[] = {
        {";;,{}abc,def", 0, "abc", "def"},
        {"[a;b,c]\n\n7;", 0, "a;b,c", "7;"},
        {"}xyz;rest", 0, "xyz", "rest"},
        {"ab}c;rest", 0, "ab}c", "rest"},
        {"x = 1 + 2;y\nrest", 0x01, "x = 1 + 2;y", "rest"},
        {"\n;{abc\n\n\nrest", 0, "abc", "rest"},         // one 0x01 before, a run after
        {"\n\nabc;rest", 0, "", "abc;rest"},              // a second 0x01 ends an empty token
        {"[147]Name\nrest", 0, "147", "Name\nrest"},
        {"abc;\n\nrest", 0, "abc", "rest"},                // the 0x01 run after any terminator goes too
        {"line read\n\nrest", 0x01, "line read", "\nrest"},  // no 0x01 skipped after a line read
        {"a]b\nrest", 0, "a]b", "rest"},
        {"[a]\n;rest", 0, "a", ";rest"},
        {"日本語;rest", 0, "日本語", "rest"},
    };
    for (const TokenCase& c : cases) {
        const std::string bytes = scriptBytes(c.text);
        const ptrdiff_t next = readFrom(c.text, c.stop);
        EXPECT_EQ(std::string(e->token), plat::cp932(c.token)) << c.text;
        EXPECT_EQ(bytes.substr(static_cast<size_t>(next)), scriptBytes(c.rest)) << c.text;
    }
}

TEST_F(Tokenizer, SetsPrevScriptPosToTheOldReadPosition) {
    ScriptPos start = load("abc;def;");
    e->execState.scriptPos = readToken(*e, e->token, e->execState.scriptPos, 0, false);
    EXPECT_EQ(e->execState.prevScriptPos, start);
    ScriptPos second = e->execState.scriptPos;
    e->execState.scriptPos = readToken(*e, e->token, e->execState.scriptPos, 0, false);
    EXPECT_EQ(e->execState.prevScriptPos, second);
}

TEST_F(Tokenizer, TheEndOfTheTextGivesEmptyTokensAndNeverLeavesTheBuffer) {
    ScriptPos start = load("ab");
    const ScriptPos bufferEnd = scriptTextEnd(*e, start);
    ASSERT_EQ(bufferEnd, start + 2 + 10);
    ScriptPos pos = readToken(*e, e->token, start, 0, false);
    EXPECT_STREQ(e->token, "ab");
    EXPECT_EQ(pos, start + 3);  // the NUL that ends the text is consumed
    for (int i = 0; i < 30; ++i) {
        pos = readToken(*e, e->token, pos, 0, false);
        EXPECT_STREQ(e->token, "");
        ASSERT_LE(pos, bufferEnd);
    }
    EXPECT_EQ(pos, bufferEnd);
    // Brackets and line reads stop there too.
    EXPECT_EQ(readToken(*e, e->token, bufferEnd, 0x01, false), bufferEnd);
    EXPECT_EQ(readToken(*e, e->token, bufferEnd - 1, 0, false), bufferEnd);
}

TEST_F(Tokenizer, UnclosedBracketsAndMissingLineEndsStopAtTheEndOfTheText) {
    for (const char* text : {"[never closed;,{", "no line end;,"}) {
        const uint8_t stop = text[0] == '[' ? 0 : 0x01;
        ScriptPos start = load(text);
        const size_t n = std::strlen(text);
        ScriptPos next = readToken(*e, e->token, start, stop, false);
        EXPECT_EQ(std::string(e->token), std::string(text + (stop ? 0 : 1))) << text;
        EXPECT_EQ(next, start + n + 1) << text;  // just past the NUL
    }
}

TEST_F(Tokenizer, OverlongTokensAreCutTo299BytesAndConsumedWhole) {
    const std::string longText(400, 'x');
    struct Case {
        std::string text;
        uint8_t stop;
    } cases[] = {
        {longText + ";rest", 0},
        {std::string("[").append(longText).append("];rest"), 0},
        {longText + "\nrest", 0x01},
    };
    for (const Case& c : cases) {
        ScriptPos start = load(c.text);
        ScriptPos next = readToken(*e, e->token, start, c.stop, false);
        EXPECT_EQ(std::string(e->token), std::string(299, 'x'));
        const ScriptPos restAt = start + c.text.size() - 4;
        EXPECT_EQ(readToken(*e, e->token, next, 0, false) - restAt, 5);
        EXPECT_STREQ(e->token, "rest");
    }
}

TEST_F(Tokenizer, SubstitutesVariableNamesByTheirValues) {
    setVar("HP", -12);
    setVar("Mood", 3, "full");
    setVar("名前", 7);
    struct Case {
        const char* token;
        const char* result;
    } cases[] = {
        {"HP", "-12"},   {"Mood", "full"}, {"名前", "7"},    {"12abc", "12abc"},
        {"abc", "abc"},  {"hp", "hp"},     {"", "0"},  // the first row without a name is never used: number 0
    };
    for (const Case& c : cases) {
        std::strcpy(e->token, plat::cp932(c.token).c_str());
        substituteVariable(*e, e->token);
        EXPECT_EQ(std::string(e->token), plat::cp932(c.result)) << c.token;
    }
}

TEST_F(Tokenizer, SubstitutionTakesTheFirstRowWhateverItsUseFlag) {
    e->variableTable[0] = ScHensuu{"a", 1, "", 0};
    e->variableTable[1] = ScHensuu{"a", 2, "", 1};
    std::strcpy(e->token, "a");
    substituteVariable(*e, e->token);
    EXPECT_STREQ(e->token, "1");
    // A digit first is never looked up, even when a row has that name.
    e->variableTable[2] = ScHensuu{"5", 9, "", 1};
    std::strcpy(e->token, "5");
    substituteVariable(*e, e->token);
    EXPECT_STREQ(e->token, "5");
}

TEST_F(Tokenizer, EmptyTokenStaysEmptyWhenEveryRowHasAName) {
    for (size_t i = 0; i < e->variableTable.size(); ++i) e->variableTable[i].name = std::string("v").append(std::to_string(i));
    e->token[0] = 0;
    substituteVariable(*e, e->token);
    EXPECT_STREQ(e->token, "");
}

TEST_F(Tokenizer, LongTextValuesAreCutWhenSubstituted) {
    setVar("big", 0, std::string(500, 'y'));
    std::strcpy(e->token, "big");
    substituteVariable(*e, e->token);
    EXPECT_EQ(std::string(e->token), std::string(299, 'y'));
}

TEST_F(Tokenizer, ReadsNumbersLikeAtol) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"123", 123}, {"-45x", -45}, {"+7", 7}, {"  12", 12}, {"abc", 0}, {"", 0}, {"2147483648", INT32_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(tokenNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace scripttest
