// The viewer's can-resize rule as arithmetic: a 300 x 200 picture, a border
// of 6 x 25 and scroll bars 16 thick, so the window fits the picture at
// 306 x 225 and can never be larger than 322 x 241.
#include "picture/CanResizeRule.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Feeds a table of proposed window sizes to the can-resize rule and compares the size it allows
// and the three scroll flags it leaves. Each row builds its own state from the same picture,
// border and bar sizes, so no row depends on another. The rule works in place: it takes the
// proposed size by reference and replaces it, and it also updates the flags in the state.
struct Flags {
    bool vBar, hBar, autoScroll;
    bool operator==(const Flags& o) const { return vBar == o.vBar && hBar == o.hBar && autoScroll == o.autoScroll; }
    friend std::ostream& operator<<(std::ostream& os, const Flags& f) {
        return os << "{v " << f.vBar << " h " << f.hBar << " auto " << f.autoScroll << "}";
    }
};

// The earlier window size and flags are inputs too: 250 x 235 is kept when the window was already
// 241 high with its bar, but 256 x 230 grows to 241 when it was 225 high without one.
struct Case {
    const char* what;
    int windowW, windowH;  // before the resize
    Flags before;
    int proposedW, proposedH;
    int allowedW, allowedH;
    Flags after;
};

TEST(ViewerCanResizeRule, TableOfResizes) {
    // Sizes include the border. The picture needs 300 + 6 by 200 + 25; a horizontal bar adds 16 to
    // the height, giving 241, and a vertical one adds 16 to the width, giving 322.
    const Case cases[] = {
        {"larger both ways snaps back to the picture, bars gone", 322, 241, {true, true, true}, 400, 300, 306, 225, {false, false, false}},
        {"exactly the picture", 306, 225, {false, false, true}, 306, 225, 306, 225, {false, false, false}},
        {"huge sizes do not overflow", 306, 225, {false, false, false}, INT_MAX, INT_MAX, 306, 225, {false, false, false}},
        {"narrower: horizontal bar, height up to the picture plus the bar", 306, 225, {false, false, false}, 256, 300, 256, 241, {false, true, true}},
        {"narrower and a little higher than before: picture plus bar", 306, 225, {false, false, false}, 256, 230, 256, 241, {false, true, true}},
        {"narrower, with the bar, not higher than before: kept", 256, 241, {false, true, true}, 250, 235, 250, 235, {false, true, true}},
        {"lower: vertical bar, width of the picture plus the bar", 306, 225, {false, false, false}, 400, 150, 322, 150, {true, false, true}},
        {"lower, with the bar, not wider than before: kept", 322, 150, {true, false, true}, 310, 160, 310, 160, {true, false, true}},
        {"lower, with the bar, wider than before: picture plus bar", 322, 150, {true, false, true}, 500, 160, 322, 160, {true, false, true}},
        {"smaller both ways: both bars, size kept", 306, 225, {false, false, false}, 200, 150, 200, 150, {true, true, true}},
        {"negative sizes: both bars, size kept", 306, 225, {false, false, false}, -5, -5, -5, -5, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CanResizeState s;
        s.pictureWidth = 300;
        s.pictureHeight = 200;
        s.borderWidth = 6;
        s.borderHeight = 25;
        s.scrollBarWidth = s.scrollBarHeight = 16;
        s.windowWidth = c.windowW;
        s.windowHeight = c.windowH;
        s.vBarShown = c.before.vBar;
        s.hBarShown = c.before.hBar;
        s.autoScroll = c.before.autoScroll;
        // These hold the proposal before the call and the allowed size after it.
        int32_t w = c.proposedW, h = c.proposedH;
        applyCanResizeRule(s, w, h);
        EXPECT_EQ(w, c.allowedW);
        EXPECT_EQ(h, c.allowedH);
        EXPECT_EQ((Flags{s.vBarShown, s.hBarShown, s.autoScroll}), c.after);
    }
}

}  // namespace
