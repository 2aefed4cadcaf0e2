// The viewer's can-resize rule as plain arithmetic: the window may be made
// smaller than its picture (it then scrolls) but never larger than the
// picture plus the scroll bars that smaller size needs.
#pragma once

#include <cstdint>

struct CanResizeState {
    // The picture control's client size.
    int32_t pictureWidth = 0, pictureHeight = 0;
    // Outer size minus client size, and the scroll bars' thickness.
    int32_t borderWidth = 0, borderHeight = 0;
    int32_t scrollBarWidth = 0, scrollBarHeight = 0;
    // The window's outer size before this resize.
    int32_t windowWidth = 0, windowHeight = 0;
    // What the previous resizes left: the window is lower (vertical bar) or
    // narrower (horizontal bar) than the picture; automatic scrolling.
    bool vBarShown = false, hBarShown = false;
    bool autoScroll = false;
};

// Changes the proposed outer size (width, height) to the one allowed and
// updates the state's flags; the resize itself is always allowed.
void applyCanResizeRule(CanResizeState& s, int32_t& width, int32_t& height);
