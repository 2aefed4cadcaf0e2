// Conditions and calculations: the rewriting into parts, chains without
// precedence that store into their left variable, if / else blocks with the
// lead-byte-aware skip, and the quirks scripts rely on.
#include "ScriptFixture.h"

#include <climits>
#include <cstring>

namespace scripttest {
namespace {

class Conditions : public ScriptTest {
protected:
    // Rewrites `text` (one line) and returns its parts.
    std::vector<std::string> parts(const std::string& text) {
        load(text + "\n");
        rewriteCondition(*e);
        std::vector<std::string> out;
        for (int i = 0; i < 10 && e->condSlots[i][0]; ++i) out.emplace_back(e->condSlots[i]);
        return out;
    }
    bool condition(const std::string& text) {
        parts(text);
        return evaluateCondition(*e);
    }
};

using Parts = std::vector<std::string>;

TEST_F(Conditions, RewritesIntoCommaSeparatedParts) {
    struct Case {
        const char* text;
        Parts parts;
    } cases[] = {
        {"flag==1", {"flag", "==", "1"}},
        {"a+1<5", {"a", "+", "1", "<", "5"}},
        {"x=y*2", {"x", "=", "y", "*", "2"}},
        {"a=a+-5", {"a", "=", "a", "+", "-5"}},
        {"b<-3", {"b", "<", "-", "3"}},             // no glued sign after a comparison
        {"-3>b", {"-3", ">", "b"}},                 // the first byte and the digits after it stay together
        {"a!5", {"a", "!5"}},                       // the byte after '!' is glued to it
        {"a!=5", {"a", "!=", "5"}},
        {"a>=b", {"a", ">=", "b"}},
        {"a<=b", {"a", "<=", "b"}},
        {"a==-12", {"a", "==", "-", "12"}},
        {"a,,b==c", {"ab", "==", "c"}},             // commas are dropped
        {"a ==1", {"a", " ", "==", "1"}},           // a space is a part of its own
        {"my_flag==1", {"my_flag", "==", "1"}},
        {"好感度>=3", {"好感度", ">=", "3"}},       // both bytes of a character go over together
        {"x=(y+2)", {"x", "=", "(", "y", "+", "2", ")"}},
        {"a-b-c", {"a", "-", "b", "-", "c"}},
        {"a*--4", {"a", "*", "-", "-", "4"}},  // a sign glues digits only
    };
    for (const Case& c : cases) {
        Parts expected;
        for (const std::string& part : c.parts) expected.push_back(plat::cp932(part));
        EXPECT_EQ(parts(c.text), expected) << c.text;
    }
}

TEST_F(Conditions, RewritingStopsAtTheLineEndOrTheEndOfTheText) {
    ScriptPos start = load("a==1\nb==2\n");
    EXPECT_EQ(rewriteCondition(*e), start + 4);
    EXPECT_STREQ(e->condText, "a,==,1");
    // No line end: the NUL ends it, even right after a lead byte or a '!'.
    for (const char* text : {"a==\x81", "a!", "abc"}) {
        ScriptPos s = loadRaw(text);
        const size_t n = std::strlen(text);
        EXPECT_EQ(rewriteCondition(*e), s + n) << text;
    }
}

TEST_F(Conditions, LongConditionsAreCutToNineShortParts) {
    std::string text = std::string(150, 'v') + "==1";
    EXPECT_EQ(parts(text), (Parts{std::string(99, 'v'), "==", "1"}));
    std::string many = "a";
    for (int i = 0; i < 20; ++i) many += "+1";
    const Parts p = parts(many);
    EXPECT_EQ(p.size(), 9u);
    std::string huge(2000, '+');
    EXPECT_EQ(parts(huge).size(), 9u);
    EXPECT_LT(std::strlen(e->condText), sizeof e->condText);
}

struct ConditionCase {
    const char* text;
    int32_t a, b;    // before
    bool result;
    int32_t aAfter;  // a after (b never changes in these cases)
};

TEST_F(Conditions, EvaluatesChainsLeftToRightAndStoresIntoTheLeftVariable) {
    const ConditionCase cases[] = {
        {"a+1<5", 4, 0, false, 5},    // a is increased by the test
        {"a+1<5", 3, 0, true, 4},
        {"a<5", 4, 0, true, 4},
        {"3<a", 4, 0, true, 4},       // no variable on the left: nothing stored
        {"a==4", 4, 0, true, 4},
        {"a!=4", 4, 0, false, 4},
        {"a!=5", 4, 0, true, 4},
        {"a>=4", 4, 0, true, 4},
        {"a>4", 4, 0, false, 4},
        {"a<=3", 4, 0, false, 4},
        {"a+b*2==10", 3, 2, true, 10},  // (3 + 2) * 2: no precedence
        {"a==b+1", 3, 2, true, 3},      // the right side stores nothing
        {"a-b>0", 3, 2, true, 1},
        {"a/b==1", 3, 2, true, 1},
        {"a/0==0", 3, 2, true, 0},      // division by zero gives 0
        {"-3>b", 0, -5, true, 0},
        {"b<-3", 0, -5, false, 0},      // malformed: the sign became a part of its own
        {"a!5", 5, 0, false, 5},        // malformed: the right side is missing
        {"a=5", 0, 0, false, 0},        // no comparison: false, and nothing stored
        {"a+", 1, 0, false, 1},
        {"a<", 1, 0, false, 1},
        {"a+zz==3", 3, 0, true, 3},     // zz names nothing: the operand is 0 at first,
        {"a+b+zz==7", 3, 2, true, 7},   // then the previous operand's value (2)
        {"a=b==2", 9, 2, true, 2},      // '=' replaces the value and is stored at the comparison
        {"a#3==4", 4, 0, true, 4},      // an unknown operator leaves the value unchanged
        {"2147483647+1<0", 0, 0, true, 0},
        {"a==", 0, 0, false, 0},
    };
    for (const ConditionCase& c : cases) {
        e = std::make_unique<Script>(host);
        setVar("a", c.a);
        setVar("b", c.b);
        EXPECT_EQ(condition(c.text), c.result) << c.text;
        EXPECT_EQ(number("a"), c.aAfter) << c.text;
        EXPECT_EQ(number("b"), c.b) << c.text;
    }
}

TEST_F(Conditions, CalculationsStoreTheChainIntoItsVariable) {
    struct Case {
        const char* text;
        int32_t x, y;
        int32_t xAfter;
    } cases[] = {
        {"x=y*2", 0, 7, 14},
        {"x+1", 5, 0, 6},
        {"x*2", 5, 0, 10},
        {"x=x+-5", 8, 0, 3},
        {"x=y+1*3", 0, 2, 9},    // (2 + 1) * 3
        {"x=y+zz", 0, 3, 6},     // the unknown operand repeats y's value
        {"x=zz", 4, 0, 0},       // ... or 0 when there was none
        {"x+", 5, 0, 5},         // no operand: nothing stored
        {"x/0", 5, 0, 0},
        {"x%3", 5, 0, 5},        // '%' is no chain operator
        {"x-y<3", 9, 2, 7},      // stops at the comparison, storing there
        {"7+x", 1, 0, 1},        // a number first: no variable to store into
    };
    for (const auto& c : cases) {
        e = std::make_unique<Script>(host);
        setVar("x", c.x);
        setVar("y", c.y);
        run(std::string("51100;") + c.text + "\n21470;");
        EXPECT_EQ(number("x"), c.xAfter) << c.text;
        EXPECT_EQ(number("y"), c.y) << c.text;
    }
}

TEST_F(Conditions, ACalculationIsThenReadAsAToken) {
    setVar("x", 1);
    // The text itself comes next: "x+1" begins with a letter and does nothing,
    // "-1" begins with a sign and is a message.
    trace();
    run("51100;x+1\n21470;50001;after;1\n");
    EXPECT_EQ(number("x"), 2);
    EXPECT_FALSE(defined("after"));
    run("51100;-1+x\n50001;after;1\n");
    EXPECT_EQ(messages(), (std::vector<std::string>{"-1+x"}));
    EXPECT_FALSE(defined("after"));
}

// Scripts with an if / else pair; the blocks define A or B, and C follows.
struct IfCase {
    const char* name;
    const char* script;
    int32_t n;
    bool a, b, c;
};

TEST_F(Conditions, IfAndElseBlocks) {
    const IfCase cases[] = {
        {"true runs the block and skips the else",
         "50080;n==3\n{50001;A;1\n}\n50083\n{50001;B;1\n}\n50001;C;1\n21470;", 3, true, false, true},
        {"false runs the else",
         "50080;n==3\n{50001;A;1\n}\n50083\n{50001;B;1\n}\n50001;C;1\n21470;", 2, false, true, true},
        {"false without an else",
         "50080;n==3\n{50001;A;1\n}\n50001;C;1\n21470;", 2, false, false, true},
        {"a blank line hides the else marker",
         "50080;n==3\n{50001;A;1\n}\n\n50083\n{50001;B;1\n}\n50001;C;1\n21470;", 2, false, false, true},
        {"nested blocks are skipped with the outer one",
         "50080;n==3\n{50080;n==3\n{50001;A;1\n}\n50001;A;1\n}\n50083\n{50001;B;1\n}\n50001;C;1\n21470;", 2, false,
         true, true},
        {"nested if inside a true block",
         "50080;n==3\n{50080;n==4\n{50001;B;1\n}\n50001;A;1\n}\n50001;C;1\n21470;", 3, true, false, true},
        {"a '}' trail byte in a message of a skipped if block",
         "50080;n==3\n{±±\n}\n50083\n{50001;B;1\n}\n50001;C;1\n21470;", 2, false, true, true},
        {"a '}' trail byte in a message of a skipped else block",
         "50080;n==3\n{50001;A;1\n}\n50083\n{±±\n}\n50001;C;1\n21470;", 3, true, false, true},
        {"the else marker may follow on the same line",
         "50080;n==3\n{50001;A;1\n};50083;\n{50001;B;1\n}\n50001;C;1\n21470;", 2, false, true, true},
    };
    for (const IfCase& c : cases) {
        e = std::make_unique<Script>(host);
        setVar("n", c.n);
        run(c.script);
        EXPECT_EQ(defined("A"), c.a) << c.name;
        EXPECT_EQ(defined("B"), c.b) << c.name;
        EXPECT_EQ(defined("C"), c.c) << c.name;
    }
}

TEST_F(Conditions, AMissingClosingBraceStopsAtTheEndOfTheText) {
    setVar("n", 0);
    ScriptPos start = load("50080;n==3\n{50001;A;1\n{ never closed");
    runScript(*e);
    EXPECT_FALSE(defined("A"));
    EXPECT_EQ(*e->execState.scriptPos, 0);
    EXPECT_LE(e->execState.scriptPos, scriptTextEnd(*e, start));
    // The same for an else block that is never closed.
    start = load("50083\n{50001;A;1\n");
    runScript(*e);
    EXPECT_FALSE(defined("A"));
    EXPECT_EQ(*e->execState.scriptPos, 0);
}

TEST_F(Conditions, SkipElseOnAnythingButABraceStepsOverOneByte) {
    ScriptPos start = load("50083\nX\n50001;A;1\n21470;");
    runScript(*e);
    EXPECT_TRUE(defined("A"));
    EXPECT_GT(e->execState.scriptPos, start);
}

}  // namespace
}  // namespace scripttest
