// Whether conditions, calculations and define values have a shape the
// player can evaluate. The player never complains: a malformed condition is
// simply false, an operand it cannot read keeps an earlier value.
#include "tools/lint/LintParts.h"

#include "platform/files/Codepage.h"

#include <functional>
#include <string_view>

namespace lint {

namespace {

using Byte = unsigned char;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

// An empty part is no comparison, because part[0] of an empty string is a zero byte. A single "="
// is not one either: walkChain takes it as an operator.
bool isComparison(const std::string& part) {
    return part[0] == '<' || part[0] == '>' || part[0] == '!' || part.rfind("==", 0) == 0;
}

// "" for an operand part, else why it is not one.
std::string operandProblem(const std::string& part, std::vector<std::string>& names) {
    // Only the start of the part decides; the rest of a number is not examined.
    if (isDigit(part[0])) return "";
    if (part[0] == '-') {
        if (part.size() > 1 && isDigit(part[1])) return "";
        return "'-' stands alone where a number is expected (a minus sign right after a comparison is "
               "not part of the number: write the number first, as -3>b)";
    }
    // The cast matters where char is signed, since a CP932 lead byte would be negative there and
    // fail the test.
    if (isLetter(part[0]) || static_cast<Byte>(part[0]) >= 0x81) {
        names.push_back(part);
        return "";
    }
    return "'" + quoted(part) + "' stands where a number or a variable is expected";
}

// One chain from parts[i]: operand (operator operand)*. Leaves i on the part
// that ended it.
std::string walkChain(const std::vector<std::string>& parts, size_t& i, std::vector<std::string>& names) {
    // The list must end with an empty part: it stops the walk and makes reading parts[i + 1] after
    // an operator valid. For a, +, 1, >, b and the empty part, a walk from 0 stops at i = 3, on
    // the comparison.
    if (parts[i].empty()) return "a number or a variable is missing";
    if (isComparison(parts[i])) return "'" + quoted(parts[i]) + "' stands where a number or a variable is expected";
    if (std::string p = operandProblem(parts[i], names); !p.empty()) return p;
    ++i;
    for (;;) {
        const std::string& op = parts[i];
        if (op.empty() || isComparison(op)) return "";
        if (op.size() != 1 || std::string_view("+-*/=").find(op[0]) == std::string_view::npos)
            return "'" + quoted(op) + "' is no operator: only + - * / and = change the value";
        if (parts[i + 1].empty()) return "the operator '" + op + "' has no operand after it";
        if (isComparison(parts[i + 1])) return "the operator '" + op + "' has no operand after it";
        if (std::string p = operandProblem(parts[i + 1], names); !p.empty()) return p;
        // Steps over the operator and its operand, so i is on the next operator, a comparison or
        // the closing empty part.
        i += 2;
    }
}

}  // namespace

// A calculation is one chain reaching the end of the parts, while a condition is two chains with
// one comparison between them. The names of variables are appended to `names` as they are met,
// repeats included, and those found before a problem stay there.
std::string chainProblem(const std::vector<std::string>& parts, bool calculation, std::vector<std::string>& names) {
    size_t i = 0;
    if (std::string p = walkChain(parts, i, names); !p.empty()) return p;
    if (calculation) {
        if (!parts[i].empty())
            return "a calculation has no comparison: '" + quoted(parts[i]) + "' ends it and the rest is ignored";
        // parts[0] is known to be a valid operand here, because walkChain has accepted it. A
        // calculation such as 3 + a passes the chain but names no variable to hold the result.
        if (isDigit(parts[0][0]) || parts[0][0] == '-')
            return "the calculation starts with a number: its result is stored nowhere (start with the variable)";
        return "";
    }
    if (parts[i].empty()) {
        // Tells a likely slip from a missing comparison: a = 1 walks as a valid chain, since "="
        // counts as an operator.
        for (const std::string& part : parts)
            if (part == "=") return "no comparison: a single '=' assigns; compare with ==";
        return "no comparison (== != < <= > >=): the condition is always false";
    }
    const std::string& cmp = parts[i];
    if (cmp[0] == '!' && cmp != "!=")
        return "'" + quoted(cmp) + "': the character after '!' is taken as part of the comparison; write !=";
    ++i;
    // With nothing after the comparison, parts[i] is the closing empty part and walkChain reports
    // the missing operand.
    if (std::string p = walkChain(parts, i, names); !p.empty()) return p;
    if (!parts[i].empty()) return "a second comparison '" + quoted(parts[i]) + "': the rest of the condition is ignored";
    return "";
}

// A recursive descent over the text with one token of lookahead in `tok`: expression handles + and
// -, term handles * / %, and factor handles operands and parentheses. The first problem found is
// returned, and "" means the whole text was read.
std::string expressionProblem(const std::string& text, std::vector<std::string>& names) {
    if (text.size() > 99) return "the expression is longer than 99 bytes";
    // The player's tokens: operands of up to 25 characters, ended by one of
    // + - * / % ( ) or the end; the operator characters themselves.
    struct Tok {
        char kind;  // 'n' operand, an operator character, or 0 at the end
        std::string text;
    };
    size_t pos = 0;
    // Cuts "a+12" into operand a, '+', operand 12 and the end, which is returned again on further
    // calls. A run that starts with neither a digit nor a letter, such as one with a leading
    // space, gets the kind '?'.
    auto next = [&]() -> Tok {
        std::string collected;
        while (pos < text.size() && std::string_view("+-*/%()").find(text[pos]) == std::string_view::npos) {
            collected += text[pos++];
        }
        if (!collected.empty() && (isDigit(collected[0]) || isLetter(collected[0]))) return {'n', collected};
        if (!collected.empty()) return {'?', collected};
        if (pos >= text.size()) return {0, ""};
        return {text[pos++], ""};
    };
    Tok tok = next();
    std::string problem;
    // Keeps the first problem, as later ones may merely follow from it.
    auto fail = [&](const std::string& p) {
        if (problem.empty()) problem = p;
    };
    // Declared before factor, which calls it for a parenthesis, and assigned further down; it must
    // have its value before the first call.
    std::function<void()> expression;
    auto factor = [&]() {
        if (tok.kind == '(') {
            tok = next();
            expression();
            if (tok.kind != ')') fail("a '(' is not closed");
            tok = next();
        } else if (tok.kind == 'n') {
            if (tok.text.size() > 25) fail("the operand '" + quoted(tok.text) + "' is longer than 25 characters");
            // Trailing spaces stay part of the name the player looks up.
            if (isLetter(tok.text[0])) names.push_back(tok.text);
            tok = next();
        } else if (tok.kind == '?') {
            fail("'" + quoted(tok.text) + "' is no number or variable (an operand may not start with a space)");
            tok = next();
        } else {
            fail(tok.kind ? std::string("'") + tok.kind + "' stands where a number or a variable is expected"
                          : "a number or a variable is missing at the end");
            if (tok.kind) tok = next();
        }
    };
    auto term = [&]() {
        factor();
        // Stops at the first problem, so the parser does not go on through tokens whose meaning is
        // already in doubt.
        while (problem.empty() && (tok.kind == '*' || tok.kind == '/' || tok.kind == '%')) {
            tok = next();
            factor();
        }
    };
    expression = [&]() {
        // One sign is accepted at the start of an expression, also just after '('. So -3+a and
        // 2*(-3) pass, while 2*-3 fails because factor meets the '-'.
        if (tok.kind == '+' || tok.kind == '-') tok = next();
        term();
        while (problem.empty() && (tok.kind == '+' || tok.kind == '-')) {
            tok = next();
            term();
        }
    };
    expression();
    if (problem.empty() && tok.kind != 0) problem = "the expression ends before '" + quoted(text.substr(pos > 0 ? pos - 1 : 0)) + "', which is ignored";
    return problem;
}

// Cuts by characters after the conversion, so no UTF-8 sequence is split. With max = 3, "abc"
// comes back whole, while for "abcd" the count reaches 3 at the d and the result is "abc…".
std::string quoted(const std::string& cp932, size_t max) {
    std::string utf8 = plat::cp932ToUtf8(cp932);
    size_t chars = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Continuation bytes are not counted, so a cut can fall only where a character begins.
        if ((static_cast<Byte>(utf8[i]) & 0xC0) == 0x80) continue;
        if (chars++ == max) return utf8.substr(0, i) + "…";
    }
    return utf8;
}

}  // namespace lint
