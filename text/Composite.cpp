// The text window's backdrop: the background under the window, darkened
// inside an 8-pixel margin, with the frame picture drawn over it.
#include "engine/Operations.h"
#include "text/MessageParts.h"

#include <algorithm>
#include <array>

uint8_t darkenedByte(uint8_t b) {
    // b x 0.6 with the factor as the double nearest 0.6 (a hair below it) and
    // the product formed exactly: the largest integer strictly below 3b/5.
    // So 255 -> 152, 100 -> 59, 10 -> 5, 5 -> 2, 0 -> 0.
    return b == 0 ? 0 : static_cast<uint8_t>((3 * b - 1) / 5);
}

namespace {

std::array<uint8_t, 256> darkenTable() {
    std::array<uint8_t, 256> t{};
    for (int b = 0; b < 256; ++b) t[b] = darkenedByte(static_cast<uint8_t>(b));
    return t;
}

void darken(plat::Picture& pic, int left, int top, int right, int bottom) {
    static const std::array<uint8_t, 256> table = darkenTable();
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, pic.width());
    bottom = std::min(bottom, pic.height());
    for (int y = top; y < bottom; ++y) {
        uint32_t* row = pic.scanLine(y);
        for (int x = left; x < right; ++x) {
            const uint32_t p = row[x];
            row[x] = 0xFF000000u | (uint32_t{table[(p >> 16) & 0xFF]} << 16) |
                     (uint32_t{table[(p >> 8) & 0xFF]} << 8) | table[p & 0xFF];
        }
    }
}

}  // namespace

void buildTextWindowComposite(Script& e) {
    const int x = e.textWindowX, y = e.textWindowY;
    const int w = e.textWindowPicture.width(), h = e.textWindowPicture.height();
    const plat::Rect area{x, y, x + w, y + h};
    const plat::Rect whole{0, 0, w, h};
    const plat::Picture& back = e.backBuffer;

    e.textWindowUnder.setSize(w, h);
    e.textWindowUnder.transparent = false;
    e.textWindowUnder.copyMode = plat::CopyMode::SrcCopy;
    e.textWindowUnder.copyRect(whole, back, area);

    // The darkened margin is the back buffer's pixels inside the window's
    // 8-pixel border, so it is darkened in the composite itself rather than
    // in a whole copy of the screen; only pixels that came from the back
    // buffer are darkened.
    e.textWindowComposite.setSize(w, h);
    e.textWindowComposite.transparent = false;
    e.textWindowComposite.copyMode = plat::CopyMode::SrcCopy;
    e.textWindowComposite.copyRect(whole, back, area);
    darken(e.textWindowComposite, std::max(x + 8, 0) - x, std::max(y + 8, 0) - y,
           std::min(x + w - 8, back.width()) - x, std::min(y + h - 8, back.height()) - y);
    e.textWindowComposite.draw(0, 0, e.textWindowPicture);

    e.textWindowCached = true;
}
