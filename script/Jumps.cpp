// Jumps and calls to named sections.
#include "script/Interpreter.h"

#include "platform/files/Codepage.h"

#include <cstdio>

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
    const std::string named = e.token;
    substituteVariable(e, e.token);
    if (moveToSection(e, e.token)) return;
    // No section: execution goes on after the name. The author learns which
    // name and where, since the story itself shows nothing or a later
    // SCRIPTERR box.
    std::fprintf(stderr, "morvith: no section '%s' at %s; the script goes on after the name\n",
                 plat::cp932ToUtf8(named).c_str(), scriptPlace(e).c_str());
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
