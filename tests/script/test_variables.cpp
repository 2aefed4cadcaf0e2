// Variables: the expression evaluator, and the define, free, set-text and
// random commands with the quirks game scripts rely on.
#include "ScriptFixture.h"

#include <climits>

namespace scripttest {
namespace {

using Variables = ScriptTest;

TEST_F(Variables, EvaluatesExpressions) {
    setVar("a", 5);
    setVar("b", -3);
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {
        {"7-2-1", 4},
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"-7/2", -3},
        {"7%3", 1},
        {"-7%3", -1},      // a leading '-' negates the first term: -(7 % 3)
        {"-2+5", 3},
        {"+4", 4},
        {"1 +2", 3},       // trailing spaces belong to the operand
        {"2*(-3)", -6},
        {"((1+2)*(3+4))", 21},
        {"a*2", 10},
        {"a+b", 2},
        {"3+zz", 6},       // an unknown name keeps the previous operand's value
        {"zz+1", 1},       // ... which is 0 before any operand
        {"(2+3", 5},       // the closing bracket is just the next token
        {"2+3)*9", 5},     // what follows a complete expression is ignored
        {"12abc+1", 13},
        {"2147483647+1", INT32_MIN},
        {"0-2147483647-1", INT32_MIN},
        {"_x", 0},
        {"7+1/0", 7},      // division by zero gives 0 for that term
    };
    for (const Case& c : cases) EXPECT_EQ(evaluateExpression(*e, c.text), c.value) << c.text;
}

TEST_F(Variables, MalformedExpressionsAndDivisionByZeroGiveZero) {
    for (const char* text : {"1 + 2", "2*-3", "5+", "*3", "(", "()", "5/0", "5%0", "7/(2-2)", " 5", "2*/3", ""}) {
        EXPECT_EQ(evaluateExpression(*e, text), 0) << text;
    }
    // The one division that overflows wraps instead of trapping.
    setVar("m", INT32_MIN);
    EXPECT_EQ(evaluateExpression(*e, "m/-1"), 0);  // "-1" after '/' is malformed
    EXPECT_EQ(evaluateExpression(*e, "m/(0-1)"), INT32_MIN);
    EXPECT_EQ(evaluateExpression(*e, "m%(0-1)"), 0);
}

TEST_F(Variables, LongExpressionsStayInsideTheirBuffer) {
    std::string longSum = "1";
    for (int i = 0; i < 60; ++i) longSum += "+1";
    // Only the first 99 characters count: 1 and 49 times "+1".
    EXPECT_EQ(evaluateExpression(*e, longSum.c_str()), 50);
    EXPECT_EQ(evaluateExpression(*e, std::string(300, '(').c_str()), 0);
    // An operand takes at most 25 characters.
    EXPECT_EQ(evaluateExpression(*e, std::string(200, '7').c_str()), tokenNumber(std::string(25, '7').c_str()));
}

TEST_F(Variables, DefineTakesTheFirstFreeRowAndEvaluatesNumbers) {
    run("50001;a;5\n"
        "50001;b;0+a*2\n"
        "50001;t;a*2\n"
        "50001;c;a\n"
        "50001;neg;-4\n"
        "50001;s;hello; world, all\n"
        "50001;y;y\n"
        "21470;");
    EXPECT_EQ(number("a"), 5);
    EXPECT_EQ(number("b"), 10);
    EXPECT_EQ(var("t")->text, "a*2");  // not a number: kept as text
    EXPECT_EQ(number("c"), 5);         // the whole value was replaced by a's value first
    EXPECT_EQ(number("neg"), -4);
    EXPECT_EQ(var("s")->text, "hello; world, all");
    EXPECT_EQ(number("y"), 0);         // y's own fresh row substitutes as 0
    EXPECT_EQ(e->variableTable[0].name, "a");
    EXPECT_EQ(e->variableTable[6].name, "y");
}

TEST_F(Variables, ASecondDefinitionNamesTheNewRowAfterTheOldValue) {
    run("50001;x;5\n"
        "50001;x;7\n"
        "21470;");
    EXPECT_EQ(number("x"), 5);
    ASSERT_NE(var("5"), nullptr);
    EXPECT_EQ(number("5"), 7);
    // Freeing x frees the row named after x's value.
    run("50002;x\n21470;");
    EXPECT_EQ(number("x"), 5);
    EXPECT_TRUE(defined("x"));
    const ScHensuu& freed = e->variableTable[1];
    EXPECT_EQ(freed.name, "0");
    EXPECT_EQ(freed.number, 0);
    EXPECT_EQ(freed.text, "0");
    EXPECT_EQ(freed.inUse, 0);
}

TEST_F(Variables, AReusedRowKeepsTheFieldThatWasNotSet) {
    // 50002 substitutes its name: ref's text "a" makes it free a.
    run("50001;a;hello\n"
        "50001;ref;0\n"
        "50014;ref;a\n"
        "50002;ref\n"
        "50001;b;5\n"
        "50001;c;b\n"
        "21470;");
    EXPECT_EQ(&e->variableTable[0], var("b"));
    EXPECT_EQ(number("b"), 5);
    EXPECT_EQ(var("b")->text, "0");
    // Substitution prefers the text, so b reads "0".
    EXPECT_EQ(number("c"), 0);
}

TEST_F(Variables, AFullTableIgnoresDefinitionsButConsumesTheirValues) {
    for (int i = 0; i < 50; ++i) setVar(std::string("v").append(std::to_string(i)), i);
    run("50001;extra;50001;inner;1\n"
        "50001;after;2\n"
        "21470;");
    EXPECT_EQ(var("extra"), nullptr);
    EXPECT_EQ(var("inner"), nullptr);
    EXPECT_EQ(var("after"), nullptr);
    EXPECT_EQ(e->execState.scriptPos[-1], ';');  // stopped at the 21470 after reading both lines
}

TEST_F(Variables, SetTextChangesOnlyTheTextOfAnExistingRow) {
    setVar("a", 4);
    setVar("b", 0);
    // The name is not substituted: "b" names b even though b's value is 0.
    run("50014;a;word\n"
        "50014;nope;50001\n"
        "50001;after;1\n"
        "50014;b;a\n"
        "21470;");
    EXPECT_EQ(number("a"), 4);
    EXPECT_EQ(var("a")->text, "word");
    EXPECT_EQ(var("nope"), nullptr);
    EXPECT_EQ(number("after"), 1);   // the 50001 after "nope" was consumed as its value
    EXPECT_EQ(var("b")->text, "a");  // nor is the value
}

TEST_F(Variables, SetTextMarksAFreedRowInUse) {
    e->variableTable[0] = ScHensuu{"k", 3, "", 0};
    run("50014;k;on\n21470;");
    EXPECT_EQ(e->variableTable[0].inUse, 1);
    EXPECT_EQ(e->variableTable[0].text, "on");
    EXPECT_EQ(e->variableTable[0].number, 3);
}

TEST_F(Variables, RandomUsesTheSharedGeneratorsArithmetic) {
    setVar("r", -1, "keep");
    setVar("lo", 10);
    seedRandom(*e, 12345);
    uint32_t x = 12345u * 22695477u + 1u;  // the seeding draw
    run("50032;r;lo;20\n21470;");
    x = x * 22695477u + 1u;
    const int32_t draw = static_cast<int32_t>((x >> 16) & 0x7FFF);
    EXPECT_EQ(number("r"), 10 + draw % 11);
    EXPECT_EQ(var("r")->text, "keep");
    EXPECT_EQ(e->randomState, x);
}

TEST_F(Variables, RandomStaysInItsRange) {
    setVar("d", 0);
    seedRandom(*e, 7);
    ScriptPos start = load("50032;d;1;6\n21470;");
    int seen[7] = {};
    for (int i = 0; i < 300; ++i) {
        e->execState.scriptPos = start;
        runScript(*e);
        const int32_t value = number("d");
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 6);
        ++seen[value];
    }
    for (int v = 1; v <= 6; ++v) EXPECT_GT(seen[v], 0) << v;
}

TEST_F(Variables, RandomEdgeCases) {
    setVar("r", 99);
    // high = low - 1: the remainder by zero counts as 0, so the result is low.
    run("50032;r;5;4\n21470;");
    EXPECT_EQ(number("r"), 5);
    // No such variable: nothing stored, the arguments are consumed.
    run("50032;none;1;6\n50001;after;1\n21470;");
    EXPECT_EQ(var("none"), nullptr);
    EXPECT_EQ(number("after"), 1);
    // Texts that are not numbers count as 0.
    run("50032;r;abc;0\n21470;");
    EXPECT_EQ(number("r"), 0);
}

}  // namespace
}  // namespace scripttest
