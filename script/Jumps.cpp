// Jumps and calls to named sections.
#include "script/Interpreter.h"

namespace {

bool moveToSection(Script& e, const char* name) {
    const ScIndex* section = findSection(e, name);
    if (!section) return false;
    e.execState.curHead = section->headName;
    e.execState.scriptPos = section->textPos;
    return true;
}

}  // namespace

void jumpToSection(Script& e) {
    ExeScr& x = e.execState;
    x.scriptPos = readToken(e, e.token, x.scriptPos, 0, true);
    if (moveToSection(e, e.token)) return;
    // The name already went through substitution once; a second round lets a
    // variable hold the name of another variable that holds the section.
    substituteVariable(e, e.token);
    moveToSection(e, e.token);
    // No section: execution goes on after the name.
}

bool cmdJump(Script& e) {  // 7115
    jumpToSection(e);
    return true;
}

bool cmdCall(Script& e) {  // 414
    // The place saved lies before the section name, so after the return the
    // run loop reads the name again as its next token.
    pushReturn(e);
    jumpToSection(e);
    return true;
}
