// Small picture helpers of the background and screen-effect commands, and
// the reading of their arguments.
#include "picture/PictureParts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace picture {

plat::Picture* windowCanvas(Script& e) { return e.mainForm ? &e.mainForm->canvas() : nullptr; }

void setAutoPopup(Script& e, bool on) {
    if (e.mainForm) e.mainForm->menu.autoPopup = on;
}

void cutScreenWindow(plat::Picture& screen, const plat::Picture& source, int64_t left, int64_t top) {
    // The window clipped to the source picture in 64 bits, so that no offset
    // overflows and nothing is stretched.
    const int64_t x0 = std::max<int64_t>(left, 0), x1 = std::min<int64_t>(left + kScreenW, source.width());
    const int64_t y0 = std::max<int64_t>(top, 0), y1 = std::min<int64_t>(top + kScreenH, source.height());
    if (x0 >= x1 || y0 >= y1) return;
    const plat::Rect from{int(x0), int(y0), int(x1), int(y1)};
    const plat::Rect to{int(x0 - left), int(y0 - top), int(x1 - left), int(y1 - top)};
    const plat::CopyMode mode = screen.copyMode;
    screen.copyMode = plat::CopyMode::SrcCopy;
    screen.copyRect(to, source, from);
    screen.copyMode = mode;
}

void drawAt(plat::Picture& target, const plat::Picture& picture, int64_t x, int64_t y) {
    // Beyond these a picture (at most 64 Mi pixels) cannot reach the target.
    constexpr int64_t kFar = int64_t(1) << 30;
    if (x <= -kFar || x >= kFar || y <= -kFar || y >= kFar) return;
    const plat::CopyMode mode = target.copyMode;
    target.copyMode = plat::CopyMode::SrcCopy;
    target.draw(int(x), int(y), picture);
    target.copyMode = mode;
}

plat::Colour colourFromNumbers(int32_t r, int32_t g, int32_t b) {
    return plat::rgb(static_cast<uint8_t>(r & 0xFF), static_cast<uint8_t>(g & 0xFF), static_cast<uint8_t>(b & 0xFF));
}

std::string colourText(plat::Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
    return text;
}

int32_t readNumber(Script& e) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    return tokenNumber(e.token);
}

std::string readText(Script& e) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    return std::string(e.token, strnlen(e.token, sizeof e.token));
}

}  // namespace picture
