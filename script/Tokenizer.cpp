// Reading one token from the script text, and replacing a token that names a
// variable by the variable's value. Every command reads its arguments here,
// so nothing is allocated: the token goes into the engine's 300-byte buffer
// and the text is read in place.
#include "script/Interpreter.h"

#include <charconv>
#include <cstring>

namespace {

constexpr size_t kTokenMax = 299;  // bytes of a token; the buffer holds one more for the NUL

using Byte = unsigned char;

// Bytes that end a plain token.
constexpr bool endsToken(Byte b) { return b == ';' || b == ',' || b == 0x01 || b == 0; }
// Bytes stepped over before a token (after the one optional 0x01).
constexpr bool skippedBefore(Byte b) { return b == ';' || b == ',' || b == '{' || b == '}'; }

}  // namespace

ScriptPos textLimit(const Script& e, ScriptPos pos) {
    if (ScriptPos end = scriptTextEnd(e, pos)) return end;
    // A text in no head row (only tests and tools make one) is bounded by its NUL.
    return pos + std::strlen(pos) + 1;
}

int32_t tokenNumber(const char* token) {
    // atol: optional white space and sign, then digits up to the first non-digit.
    // Out-of-range values wrap, as the run-time library's plain loop did.
    const Byte* s = reinterpret_cast<const Byte*>(token);
    while (*s == ' ' || (*s >= '\t' && *s <= '\r')) ++s;
    bool negative = false;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    uint32_t value = 0;
    while (*s >= '0' && *s <= '9') value = value * 10u + static_cast<uint32_t>(*s++ - '0');
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t opcodeOf(const char* token) {
    const Byte c = static_cast<Byte>(token[0]);
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return alnum ? tokenNumber(token) : 984;
}

ScriptPos readToken(Script& e, char* dest, ScriptPos pos, uint8_t stop, bool substitute) {
    e.host.tokenRead();
    e.execState.prevScriptPos = e.execState.scriptPos;
    if (!pos) {
        dest[0] = 0;
        return pos;
    }
    const Byte* p = reinterpret_cast<const Byte*>(pos);
    const Byte* const end = reinterpret_cast<const Byte*>(textLimit(e, pos));

    if (p < end && *p == 0x01) ++p;
    while (p < end && skippedBefore(*p)) ++p;

    // Over-long tokens are cut to 299 bytes; the rest of them is still
    // consumed, so the next read starts where it would have started.
    size_t n = 0;
    if (stop != 0) {
        std::memset(dest, 0, kTokenMax + 1);
        // The NUL that ends the text also ends a line read, so the read never
        // leaves the text when the stop byte is missing.
        while (p < end && *p != stop && *p != 0) {
            if (n < kTokenMax) dest[n++] = static_cast<char>(*p);
            ++p;
        }
        if (p < end) ++p;
    } else if (p < end && *p == '[') {
        ++p;
        // A '[' never closed ends at the end of the text.
        while (p < end && *p != ']' && *p != 0) {
            if (n < kTokenMax) dest[n++] = static_cast<char>(*p);
            ++p;
        }
        if (p < end) ++p;
        while (p < end && *p == 0x01) ++p;
        dest[n] = 0;
    } else {
        while (p < end && !endsToken(*p)) {
            if (n < kTokenMax) dest[n++] = static_cast<char>(*p);
            ++p;
        }
        // The terminator is consumed, the NUL at the end of the text included.
        if (p < end) ++p;
        while (p < end && *p == 0x01) ++p;
        dest[n] = 0;
    }

    if (substitute) substituteVariable(e, dest);
    return reinterpret_cast<ScriptPos>(p);
}

void substituteVariable(Script& e, char* token) {
    const Byte first = static_cast<Byte>(token[0]);
    if (first >= '0' && first <= '9') return;
    const size_t len = std::strlen(token);
    // Every row takes part, used or not; the first with the same name wins.
    for (const ScHensuu& v : e.variableTable) {
        if (v.name.size() != len || std::memcmp(v.name.data(), token, len) != 0) continue;
        if (v.text.empty()) {
            const auto result = std::to_chars(token, token + kTokenMax, v.number);
            *result.ptr = 0;
        } else {
            const size_t n = v.text.size() < kTokenMax ? v.text.size() : kTokenMax;
            std::memcpy(token, v.text.data(), n);
            token[n] = 0;
        }
        return;
    }
}
