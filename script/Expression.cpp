// The arithmetic of a variable definition: + - * / % and brackets with the
// usual precedence, operands that are numbers or variable names.
#include "script/Interpreter.h"

#include <algorithm>
#include <cstring>

namespace {

// exprKind values besides the operator characters themselves.
constexpr uint8_t kEnd = 0;
constexpr uint8_t kOperand = 1;
// Marks a stopping character that is no operator (the 25-character limit
// can stop a collection anywhere).
constexpr uint8_t kOther = 2;

constexpr size_t kOperandMax = 25;

bool isOperatorChar(char c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '(' || c == ')';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct Parser {
    Script& e;
    bool malformed = false;

    void next() {
        e.exprKind = kOperand;
        char collected[kOperandMax + 1];
        size_t n = 0;
        // White space is not skipped: it belongs to the operand.
        while (n < kOperandMax && e.exprText[e.exprPos] != 0 && !isOperatorChar(e.exprText[e.exprPos]))
            collected[n++] = e.exprText[e.exprPos++];
        collected[n] = 0;
        if (isDigit(collected[0])) {
            e.exprValue = tokenNumber(collected);
            return;
        }
        if (isLetter(collected[0]) || collected[0] == '_') {
            // An unknown name keeps the value of the operand read before it.
            if (const ScHensuu* v = findVariable(e, collected)) e.exprValue = v->number;
            return;
        }
        // Either an operator (nothing collected) or an operand that began with
        // something else, such as a space, which is dropped.
        const char at = e.exprText[e.exprPos];
        if (at == 0) {
            e.exprKind = kEnd;
            return;
        }
        e.exprKind = isOperatorChar(at) ? static_cast<uint8_t>(at) : kOther;
        ++e.exprPos;
    }

    int32_t expression() {
        uint8_t sign = 0;
        if (e.exprKind == '+' || e.exprKind == '-') {
            sign = e.exprKind;
            next();
        }
        int32_t value = term();
        if (sign == '-') value = wrapNeg(value);  // the first term only
        while (e.exprKind == '+' || e.exprKind == '-') {
            const uint8_t op = e.exprKind;
            next();
            const int32_t rhs = term();
            value = op == '+' ? wrapAdd(value, rhs) : wrapSub(value, rhs);
        }
        return value;
    }

    int32_t term() {
        int32_t value = factor();
        while (e.exprKind == '*' || e.exprKind == '/' || e.exprKind == '%') {
            const uint8_t op = e.exprKind;
            next();
            const int32_t rhs = factor();
            value = op == '*' ? wrapMul(value, rhs) : op == '/' ? safeDiv(value, rhs) : safeRem(value, rhs);
        }
        return value;
    }

    int32_t factor() {
        if (e.exprKind == '(') {
            next();
            const int32_t value = expression();
            next();  // normally the ')', but whatever stands there goes
            return value;
        }
        if (e.exprKind == kOperand) {
            const int32_t value = e.exprValue;
            next();
            return value;
        }
        // A missing operand, or an operator where one should be. Nothing is
        // consumed, so the scan stays inside the text.
        malformed = true;
        return 0;
    }
};

}  // namespace

int32_t evaluateExpression(Script& e, const char* text) {
    const size_t n = std::min(std::strlen(text), sizeof e.exprText - 1);
    std::memcpy(e.exprText, text, n);
    e.exprText[n] = 0;
    e.exprPos = 0;
    e.exprValue = 0;
    Parser parser{e};
    parser.next();
    const int32_t value = parser.expression();
    // A malformed expression has one fixed value; what follows a complete one
    // (a stray ')') is ignored.
    return parser.malformed ? 0 : value;
}
