// What the interpreter's own files share: the command handlers of script/,
// the pieces of conditions and calculations, the input steps, and the small
// helpers for bounds and arithmetic. Other folders use engine/Operations.h.
#pragma once

#include "engine/Operations.h"

#include <cstdint>

// ---- bounds -------------------------------------------------------------
// One past the last byte that may be read from pos: the end of the loaded
// text's buffer, or for a text outside every head row the byte after its
// terminating NUL.
ScriptPos textLimit(const Script& e, ScriptPos pos);

// The opcode a token stands for in the run loop: its leading number when it
// begins with an ASCII letter or digit, otherwise 984 (message text).
int32_t opcodeOf(const char* token);

// ---- wrapping signed 32-bit arithmetic ------------------------------------
// Overflow wraps; division and remainder by zero give 0 (the one fixed answer
// for what the language leaves open), and INT32_MIN / -1 wraps instead of
// trapping.
inline int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int32_t wrapNeg(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }
inline int32_t safeDiv(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return wrapNeg(a);
    return a / b;
}
inline int32_t safeRem(int32_t a, int32_t b) {
    if (b == 0 || b == -1) return 0;
    return a % b;
}

// ---- variables (Variables.cpp) ----------------------------------------------
ScHensuu* findVariable(Script& e, const char* name);
bool cmdDefineVariable(Script& e);   // 50001
bool cmdFreeVariable(Script& e);     // 50002
bool cmdSetVariableText(Script& e);  // 50014
bool cmdRandomVariable(Script& e);   // 50032

// ---- conditions and calculations (Conditions.cpp) -----------------------------
// Rewrites the text from scriptPos up to the next 0x01 into condText and its
// comma-separated parts into condSlots (an empty slot after the last part).
// Returns where the scan stopped: the 0x01, or the NUL that ends the text.
ScriptPos rewriteCondition(Script& e);
// Walks one operand chain from condSlots[part]; `part` is left on the part
// that ended it (a comparison or the empty end slot). Stores the value into
// the chain's variable at a comparison, and also at the end when
// storeAtEnd. `complete` is false for a chain with a missing operand; such a
// chain stores nothing and gives 0.
int32_t evaluateChain(Script& e, int& part, bool storeAtEnd, bool* complete = nullptr);
// The comparison of the parts in condSlots. A condition without a comparison
// or with a missing side is false.
bool evaluateCondition(Script& e);
bool cmdIf(Script& e);         // 50080
bool cmdSkipElse(Script& e);   // 50083
bool cmdCalculate(Script& e);  // 51100

// ---- jumps, calls, returns (Jumps.cpp, ReturnStack.cpp) ------------------------
bool cmdJump(Script& e);    // 7115
bool cmdCall(Script& e);    // 414
bool cmdReturn(Script& e);  // 411, 412

// ---- wait (Wait.cpp) -------------------------------------------------------
bool cmdWait(Script& e);  // 9114

// ---- control commands (ControlCommands.cpp) ----------------------------------
bool cmdClearInputMode(Script& e);      // 550
bool cmdForgetTextWindow(Script& e);    // 1990
bool cmdForbidFullScreen(Script& e);    // 2630
bool cmdAllowFullScreen(Script& e);     // 2633
bool cmdEndProcess(Script& e);          // 3230
bool cmdHold(Script& e);                // 3333
bool cmdStop(Script& e);                // 21470

// ---- input steps (InputModes.cpp) -------------------------------------------------
bool clickStep(Script& e);   // mode 1
bool regionStep(Script& e);  // mode 2
bool idleStep(Script& e);    // mode 3
bool busyStep(Script& e);    // mode 4
// A click on the region under the pointer: its click script, then its action.
// `fromRegionStep`: the region step asks for mode 1 before the script runs.
void regionClick(Script& e, bool fromRegionStep);
