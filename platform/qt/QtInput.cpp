// Qt's mouse, wheel and key events as Win32-style messages.
#include "platform/qt/QtInput.h"

#include "platform/qt/QtHostClass.h"

namespace plat {

namespace {

// Translates the events a window's Qt handlers pass in and queues the results, so the engine meets
// them later in its own message loop. The helpers are stateless lookups; a zero from the key or
// button-event lookup drops the input. Mouse positions go through the derived widget's clientOf,
// while wheel positions stay global. Each translated event leaves through post, stamped with the
// host's tick count.
unsigned vkOf(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<unsigned>(qtKey);  // same codes as VK 'A'..'Z'
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<unsigned>(qtKey);
    // Both key runs are consecutive, so an offset is enough: F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + static_cast<unsigned>(qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
    }
}

uintptr_t mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    uintptr_t k = 0;
    if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
    if (buttons & Qt::RightButton) k |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) k |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
    if (mods & Qt::ControlModifier) k |= MK_CONTROL;
    return k;
}

// The message of a button event; 0 for buttons the program ignores.
uint32_t buttonMessage(Qt::MouseButton b, QEvent::Type type) {
    // Down, up and double click are consecutive message numbers for each button, so a left release
    // is WM_LBUTTONDOWN + 1, which is WM_LBUTTONUP.
    const int kind = type == QEvent::MouseButtonPress ? 0 : type == QEvent::MouseButtonRelease ? 1 : 2;
    switch (b) {
    case Qt::LeftButton: return WM_LBUTTONDOWN + kind;
    case Qt::RightButton: return WM_RBUTTONDOWN + kind;
    case Qt::MiddleButton: return WM_MBUTTONDOWN + kind;
    default: return 0;
    }
}
}  // namespace

void InputSink::post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    host_.postFromQt(Msg{window_.id(), message, wParam, lParam, host_.tickCount()});
}

void InputSink::mouse(const QWidget* from, QMouseEvent* e) {
    const QPoint c = clientOf(from, e->position());
    // On a release Qt has already removed the released button, so the mask holds only those still
    // down.
    const uintptr_t keys = mouseKeys(e->buttons(), e->modifiers());
    if (e->type() == QEvent::MouseMove) {
        post(WM_MOUSEMOVE, keys, makeLParam(c.x(), c.y()));
        return;
    }
    // A window class with double clicks: the second press of a double click
    // is a WM_xBUTTONDBLCLK, not a press.
    const uint32_t m = buttonMessage(e->button(), e->type());
    if (!m) return;
    // Must precede the post below, so that activation is queued before the press; a double click
    // counts as a press here.
    if (e->type() != QEvent::MouseButtonRelease) host_.pressedIn(window_.id());
    post(m, keys, makeLParam(c.x(), c.y()));
}

void InputSink::wheel(const QWidget*, QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta == 0) return;
    const QPoint g = e->globalPosition().toPoint();
    // The signed delta fills the high word; the 16-bit casts stop a negative one from spreading
    // into higher bits. A delta of -120 with Ctrl held gives 0xFF880008.
    const uintptr_t w = (static_cast<uintptr_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16) |
                        mouseKeys(e->buttons(), e->modifiers());
    post(WM_MOUSEWHEEL, w, makeLParam(g.x(), g.y()));
}

void InputSink::key(QKeyEvent* e, bool down) {
    // Held keys repeat presses only, as on Windows.
    if (!down && e->isAutoRepeat()) return;
    const unsigned vk = vkOf(e->key());
    if (!vk) return;
    // The low word is a repeat count of 1; bit 30 says the key was already down, bit 31 that it is
    // going up.
    const intptr_t l = down ? (e->isAutoRepeat() ? 0x40000001 : 1) : static_cast<intptr_t>(0xC0000001u);
    post(down ? WM_KEYDOWN : WM_KEYUP, vk, l);
}

}  // namespace plat
