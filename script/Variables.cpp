// The variable table and the four commands that change it.
#include "script/Interpreter.h"

#include <cstring>

namespace {

// Reads the next argument into e.token and moves scriptPos past it.
const char* readArgument(Script& e, uint8_t stop, bool substitute) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, stop, substitute);
    return e.token;
}

bool startsNumber(const char* text) {
    const unsigned char c = static_cast<unsigned char>(text[0]);
    return (c >= '0' && c <= '9') || c == '-';
}

}  // namespace

ScHensuu* findVariable(Script& e, const char* name) {
    // Free rows take part too: only the name counts, and the first row wins.
    const size_t len = std::strlen(name);
    for (ScHensuu& v : e.variableTable)
        if (v.name.size() == len && std::memcmp(v.name.data(), name, len) == 0) return &v;
    return nullptr;
}

ScHensuu* findVariable(Script& e, const std::string& name) { return findVariable(e, name.c_str()); }

bool cmdDefineVariable(Script& e) {  // 50001
    // The name is substituted: defining a name that already exists names the
    // new row after that variable's value.
    char name[sizeof e.token];
    std::memcpy(name, readArgument(e, 0, true), sizeof name);

    ScHensuu* row = nullptr;
    for (ScHensuu& v : e.variableTable) {
        if (!v.inUse) {
            row = &v;
            break;
        }
    }
    if (!row) {
        readArgument(e, 0x01, true);  // a full table: the value is consumed and dropped
        return true;
    }
    row->name = name;
    // The whole rest of the line, substituted after the row got its name.
    const char* value = readArgument(e, 0x01, true);
    // Only the field set here changes; the other keeps what the row held.
    if (startsNumber(value))
        row->number = evaluateExpression(e, value);
    else
        row->text = value;
    row->inUse = 1;
    return true;
}

bool cmdFreeVariable(Script& e) {  // 50002
    if (ScHensuu* row = findVariable(e, readArgument(e, 0, true))) {
        row->name = "0";
        row->number = 0;
        row->text = "0";
        row->inUse = 0;
    }
    return true;
}

bool cmdSetVariableText(Script& e) {  // 50014
    ScHensuu* row = findVariable(e, readArgument(e, 0, false));
    const char* value = readArgument(e, 0, false);
    if (row) {
        row->text = value;
        row->inUse = 1;
    }
    return true;
}

bool cmdRandomVariable(Script& e) {  // 50032
    ScHensuu* row = findVariable(e, readArgument(e, 0, false));
    const int32_t low = tokenNumber(readArgument(e, 0, true));
    const int32_t high = tokenNumber(readArgument(e, 0, true));
    const int32_t r = nextRandom(e);
    // high = low - 1 makes the divisor 0: the remainder counts as 0.
    const int32_t result = wrapAdd(low, safeRem(r, wrapAdd(wrapSub(high, low), 1)));
    if (row) row->number = result;
    return true;
}
