// The five-entry return stack of calls and region scripts (top = entry 0).
#include "script/Interpreter.h"
#include "platform/files/Codepage.h"

#include <cstdio>

void pushReturn(Script& e) {
    ExeScr& x = e.execState;
    // The oldest place falls off the bottom: a sixth nested call forgets it.
    for (int i = 4; i > 0; --i) {
        x.retHead[i] = x.retHead[i - 1];
        x.retPos[i] = x.retPos[i - 1];
    }
    x.retHead[0] = x.curHead;
    x.retPos[0] = x.scriptPos;
}

void storeReturn(Script& e) {
    ExeScr& x = e.execState;
    // The first free entry, below any pending calls; nothing when all are taken.
    for (int i = 0; i < 5; ++i) {
        if (x.retPos[i]) continue;
        x.retHead[i] = x.curHead;
        x.retPos[i] = x.scriptPos;
        return;
    }
}

void popReturn(Script& e) {
    ExeScr& x = e.execState;
    if (!x.retPos[0]) {
        static const std::string text = "SCRIPTERR";
        std::fprintf(stderr, "morvith: SCRIPTERR: a return (411 or 412) with no call to return to, at %s\n",
                     scriptPlace(e).c_str());
        if (e.pointerTimer) e.pointerTimer->setEnabled(false);
        engineMessageBox(e, text, "MESSAGE", plat::MB_OK | plat::MB_SYSTEMMODAL);
        if (e.pointerTimer) e.pointerTimer->setEnabled(true);
        return;
    }
    x.curHead = x.retHead[0];
    x.scriptPos = x.retPos[0];
    x.prevScriptPos = nullptr;
    for (int i = 0; i < 4; ++i) {
        x.retHead[i] = x.retHead[i + 1];
        x.retPos[i] = x.retPos[i + 1];
    }
    x.retHead[4] = "0";
    x.retPos[4] = nullptr;
}

void clearReturnStack(Script& e) {
    for (int i = 0; i < 5; ++i) {
        e.execState.retHead[i] = "0";
        e.execState.retPos[i] = nullptr;
    }
}

bool cmdReturn(Script& e) {  // 411, 412
    popReturn(e);
    return true;
}
