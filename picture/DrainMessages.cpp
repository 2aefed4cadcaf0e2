// Draining the message queue inside the scroll loops: timers and window
// handlers run; the Ctrl key leaves the input mode at 4.
#include "picture/PictureParts.h"

namespace picture {

void drainMessages(Script& e) {
    plat::Host& host = e.host;
    plat::Msg msg;
    while (host.peekMessage(msg, plat::kNoWindow, 0, 0, plat::PM_REMOVE)) {
        if (msg.message == plat::WM_KEYDOWN && msg.wParam == plat::VK_CONTROL) {
            e.prevInputMode = e.inputMode;
            e.inputMode = 4;
        }
        host.dispatchMessage(msg);
    }
}

}  // namespace picture
