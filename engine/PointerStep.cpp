// The 50 ms pointer step: the pointer in client coordinates, then OnPointer.
#include "engine/Operations.h"

void clientPointer(Script& e, int32_t& x, int32_t& y) {
    plat::Host& host = e.host;
    const int f = host.systemMetric(plat::SM_CXDLGFRAME);
    const int m = host.systemMetric(plat::SM_CYMENU);
    int px = 0, py = 0;
    host.getCursorPos(px, py);
    if (!e.fullScreen && e.mainForm) {
        // The caption is estimated by the menu-bar height.
        px -= f + e.mainForm->left();
        py -= m + f + e.mainForm->top();
    }
    x = px;
    y = py;
}

void pointerStep(Script& e) {
    int32_t x = 0, y = 0;
    clientPointer(e, x, y);
    e.pointerX = x;
    e.pointerY = y;
    e.OnPointer(x, y);
}
