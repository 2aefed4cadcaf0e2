// Conditions (if / else) and the calculation statement. Both rewrite the rest
// of the line into comma-separated parts and walk them as operand chains,
// strictly left to right.
#include "script/Interpreter.h"
#include "platform/files/Codepage.h"

#include <cstring>

namespace {

using Byte = unsigned char;

constexpr size_t kCondTextMax = sizeof(Script::condText) - 1;
constexpr int kSlots = 10;
constexpr size_t kSlotMax = sizeof(Script::condSlots[0]) - 1;

bool isDigit(Byte c) { return c >= '0' && c <= '9'; }
bool isAlnum(Byte c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool startsNumber(const char* part) { return isDigit(static_cast<Byte>(part[0])) || part[0] == '-'; }

// Splits condText at runs of commas into at most nine parts of at most 99
// bytes, followed by one empty slot.
void splitIntoSlots(Script& e) {
    int slot = 0;
    const char* p = e.condText;
    while (*p && slot < kSlots - 1) {
        while (*p == ',') ++p;
        if (!*p) break;
        size_t n = 0;
        while (*p && *p != ',') {
            if (n < kSlotMax) e.condSlots[slot][n++] = *p;
            ++p;
        }
        e.condSlots[slot][n] = 0;
        ++slot;
    }
    e.condSlots[slot][0] = 0;
}

int32_t operandValue(Script& e, const char* part, int32_t previous) {
    if (startsNumber(part)) return tokenNumber(part);
    // An operand that names no variable keeps the previous operand's value.
    if (const ScHensuu* v = findVariable(e, part)) return v->number;
    return previous;
}

bool isComparison(const char* part) {
    return part[0] == '<' || part[0] == '>' || part[0] == '!' || (part[0] == '=' && part[1] == '=');
}

// From just after a '{' (depth 1), or from a '{' itself (depth 0), to just
// after the '}' that closes the block. Both bytes of a double-byte character
// are passed over together, so a '}' trail byte inside a message does not
// count. Stops at the end of the text when the '}' is missing.
const Byte* skipBlock(const Byte* p, const Byte* end, int depth, bool& closed) {
    closed = false;
    while (p < end && *p != 0) {
        const Byte b = *p++;
        if (plat::isDBCSLeadByte(b)) {
            if (p < end && *p != 0) ++p;
            continue;
        }
        if (b == '{') {
            ++depth;
        } else if (b == '}' && --depth == 0) {
            closed = true;
            break;
        }
    }
    return p;
}

}  // namespace

ScriptPos rewriteCondition(Script& e) {
    const Byte* p = reinterpret_cast<const Byte*>(e.execState.scriptPos);
    if (!p) {
        e.condText[0] = 0;
        e.condSlots[0][0] = 0;
        return nullptr;
    }
    const Byte* const end = reinterpret_cast<const Byte*>(textLimit(e, e.execState.scriptPos));
    size_t n = 0;
    auto put = [&](Byte c) {
        if (n < kCondTextMax) e.condText[n++] = static_cast<char>(c);
    };
    // The NUL that ends the text ends the scan wherever it stands.
    auto inText = [&] { return p < end && *p != 0; };
    auto inLine = [&] { return inText() && *p != 0x01; };

    // The first byte goes over whatever it is, then the letters and digits
    // after it: a leading '-' stays glued to its number.
    if (inText()) put(*p++);
    while (inLine() && isAlnum(*p)) put(*p++);

    while (inLine()) {
        const Byte c = *p++;
        if (isAlnum(c) || c == '_') {
            put(c);
        } else if (c >= 0x81) {
            put(c);
            if (inText()) put(*p++);  // the second byte, unexamined
        } else if (c == '!') {
            put(',');
            put(c);
            if (inText()) put(*p++);  // glued to the '!', whatever it is
            put(',');
        } else if (c == '<' || c == '>' || c == '=') {
            put(',');
            put(c);
            if (inText() && *p == '=') put(*p++);
            put(',');
        } else if (c == ',') {
            // dropped
        } else {
            put(',');
            put(c);
            put(',');
            // A negative number after an arithmetic sign stays whole.
            if (inText() && *p == '-') {
                put(*p++);
                while (inText() && isDigit(*p)) put(*p++);
            }
        }
    }
    e.condText[n] = 0;
    splitIntoSlots(e);
    return reinterpret_cast<ScriptPos>(p);
}

int32_t evaluateChain(Script& e, int& part, bool storeAtEnd, bool* complete) {
    if (complete) *complete = true;
    const char* first = e.condSlots[part];
    if (!first[0]) {
        // A side that is missing altogether.
        if (complete) *complete = false;
        return 0;
    }
    int32_t value = 0;
    ScHensuu* target = nullptr;
    if (startsNumber(first)) {
        value = tokenNumber(first);
    } else if ((target = findVariable(e, first))) {
        value = target->number;
    }
    int32_t operand = 0;
    ++part;
    for (;;) {
        const char* op = e.condSlots[part];
        if (!op[0]) {
            if (storeAtEnd && target) target->number = value;
            return value;
        }
        if (isComparison(op)) {
            if (target) target->number = value;
            return value;
        }
        const char* next = e.condSlots[part + 1];
        if (!next[0]) {
            // An operator without its operand: the chain stores nothing.
            ++part;
            if (complete) *complete = false;
            return 0;
        }
        operand = operandValue(e, next, operand);
        switch (op[0]) {
        case '*': value = wrapMul(value, operand); break;
        case '/': value = safeDiv(value, operand); break;
        case '-': value = wrapSub(value, operand); break;
        case '+': value = wrapAdd(value, operand); break;
        case '=': value = operand; break;
        default: break;  // any other sign leaves the value as it is
        }
        part += 2;
    }
}

bool evaluateCondition(Script& e) {
    int part = 0;
    bool complete = true;
    const int32_t left = evaluateChain(e, part, false, &complete);
    const char* cmp = e.condSlots[part];
    if (!complete || !cmp[0]) return false;  // no comparison: a fixed false
    ++part;
    const int32_t right = evaluateChain(e, part, false, &complete);
    if (!complete) return false;
    switch (cmp[0]) {
    case '=': return left == right;
    case '<': return cmp[1] == '=' ? left <= right : left < right;
    case '>': return cmp[1] == '=' ? left >= right : left > right;
    default: return left != right;  // '!' and whatever follows it
    }
}

bool cmdIf(Script& e) {  // 50080
    const Byte* lineEnd = reinterpret_cast<const Byte*>(rewriteCondition(e));
    if (!lineEnd) return true;
    const Byte* const end = reinterpret_cast<const Byte*>(textLimit(e, reinterpret_cast<ScriptPos>(lineEnd)));
    // The block starts two bytes on: past the 0x01 and the '{' meant to follow it.
    const Byte* p = lineEnd;
    if (p < end && *p == 0x01) p = end - p > 2 ? p + 2 : end;

    if (!evaluateCondition(e)) {
        bool closed = false;
        p = skipBlock(p, end, 1, closed);
        // An else marker right after the block (at most one 0x01 between) is
        // consumed so that the else block runs.
        ScriptPos after = readToken(e, e.token, reinterpret_cast<ScriptPos>(p), 0, true);
        if (opcodeOf(e.token) == 50083) p = reinterpret_cast<const Byte*>(after);
    }
    e.execState.scriptPos = reinterpret_cast<ScriptPos>(p);
    return true;
}

bool cmdSkipElse(Script& e) {  // 50083
    const Byte* p = reinterpret_cast<const Byte*>(e.execState.scriptPos);
    if (!p) return true;
    const Byte* const end = reinterpret_cast<const Byte*>(textLimit(e, e.execState.scriptPos));
    if (p < end && *p == '{') {
        bool closed = false;
        p = skipBlock(p, end, 0, closed);
        if (closed && p < end && *p == 0x01) ++p;
    } else if (p < end && *p != 0) {
        ++p;
        if (p < end && *p == 0x01) ++p;
    }
    e.execState.scriptPos = reinterpret_cast<ScriptPos>(p);
    return true;
}

bool cmdCalculate(Script& e) {  // 51100
    rewriteCondition(e);
    int part = 0;
    evaluateChain(e, part, true);
    // The read position stays: the run loop reads the calculation text next
    // as an ordinary token (a letter makes it opcode 0).
    return true;
}
