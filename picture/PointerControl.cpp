// Pointer control of a scroll: the distance of the pointer from the neutral
// point sets the speed; a key or a mouse button on the main window ends it.
#include "picture/PictureParts.h"

#include <cstdlib>

namespace picture {

void pointerControl(Script& e, const plat::Picture& picture, Scroll& s, const PointerRule& rule, uint32_t& t) {
    plat::Host& host = e.host;
    if (!e.mainForm) return;
    const plat::WindowId main = e.mainForm->id();
    // Position and speed in single precision, as the loop always kept them.
    float q = static_cast<float>(s.pos);
    float speed = 0.0f;
    const float low = static_cast<float>(s.length - s.extent);
    for (;;) {
        const uint32_t now = host.tickCount();
        const uint32_t dt = now - t;
        t = now;
        // Everything the main window got since the last frame; the loop
        // took one message a turn, but turned far more often than a frame.
        bool took = false;
        plat::Msg msg;
        while (host.peekMessage(msg, main, 0, 0, plat::PM_REMOVE)) {
            took = true;
            if (msg.message == plat::WM_KEYDOWN || msg.message == plat::WM_LBUTTONDOWN ||
                msg.message == plat::WM_RBUTTONDOWN) {
                s.pos = static_cast<int64_t>(q);
                return;
            }
            if (msg.message == plat::WM_MOUSEMOVE) {
                const int d = s.horizontal ? plat::loWord(msg.lParam) - rule.neutralX
                                           : plat::hiWord(msg.lParam) - rule.neutralY;
                const int deadZone = s.horizontal ? rule.deadZoneHorizontal : rule.deadZoneVertical;
                speed = std::abs(d) < deadZone ? 0.0f : -0.005f * static_cast<float>(d);
            } else {
                host.dispatchMessage(msg);
            }
        }
        // Nothing queued: the player's turn (a headless run applies its next line).
        if (!took) host.waitForInput(false);

        q = q + static_cast<float>(dt) * speed;
        if (q >= 0.0f)
            q = 0.0f;
        else if (q <= low)
            q = low;
        s.pos = static_cast<int64_t>(q);
        drawScrolled(e, picture, s);
        host.frame();
    }
}

}  // namespace picture
