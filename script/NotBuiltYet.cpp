// Placeholders until the interpreter is written.
#include "engine/Operations.h"

// Interpreter entry points that do no script work: a read leaves an empty token and the position
// unmoved, lookups find nothing, and numbers come out as 0.
ScriptPos readToken(Script&, char* dest, ScriptPos pos, uint8_t, bool) { dest[0] = 0; return pos; }
void substituteVariable(Script&, char*) {}
void runScript(Script&) {}
bool dispatchCommand(Script&, int32_t) { return false; }
// The old mode is saved first; in the other order both fields would hold the new one.
void setInputMode(Script& e, uint8_t mode) { e.prevInputMode = e.inputMode; e.inputMode = mode; }
void confirmExit(Script&) {}
ScHensuu* findVariable(Script&, const std::string&) { return nullptr; }
int32_t evaluateExpression(Script&, const char*) { return 0; }
void pushReturn(Script&) {}
void storeReturn(Script&) {}
void popReturn(Script&) {}
void clearReturnStack(Script&) {}
void jumpToSection(Script&) {}
void runRegionScript(Script&, ScriptPos) {}
int32_t tokenNumber(const char*) { return 0; }
bool cmdNotBuilt(Script&, int32_t) { return true; }
