// The viewer's can-resize rule. The comparisons run in 64 bits: sizes come
// from the desktop and a border added to them must not overflow.
#include "picture/CanResizeRule.h"

void applyCanResizeRule(CanResizeState& s, int32_t& width, int32_t& height) {
    const int64_t fullWidth = int64_t(s.pictureWidth) + s.borderWidth;
    const int64_t fullHeight = int64_t(s.pictureHeight) + s.borderHeight;
    auto wideEnough = [&] { return int64_t(width) >= fullWidth; };
    auto highEnough = [&] { return int64_t(height) >= fullHeight; };

    if (wideEnough() && highEnough()) {
        // Larger than the picture in both directions: exactly the picture, no bars.
        width = static_cast<int32_t>(fullWidth);
        height = static_cast<int32_t>(fullHeight);
        s.autoScroll = false;
        s.vBarShown = s.hBarShown = false;
        return;
    }
    if (wideEnough()) {
        // Lower than the picture: the width of the picture plus a vertical bar.
        if (!s.vBarShown || width > s.windowWidth) {
            width = static_cast<int32_t>(fullWidth + s.scrollBarWidth);
            s.autoScroll = true;
        }
    }
    if (!wideEnough()) {
        s.autoScroll = true;
        s.hBarShown = true;
    }
    if (highEnough()) {
        // Narrower than the picture: its height plus a horizontal bar.
        if (!s.hBarShown || height > s.windowHeight) {
            height = static_cast<int32_t>(fullHeight + s.scrollBarHeight);
            s.autoScroll = true;
        }
    }
    if (!highEnough()) {
        s.autoScroll = true;
        s.vBarShown = true;
    }
}
