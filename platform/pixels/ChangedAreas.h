// The areas of a picture written since a host last showed it. The window
// repaints only these: a transition that draws one strip between two waits
// costs one strip on the screen, and two strips far apart are two
// rectangles, not the screen between them.
#pragma once

#include "platform/Win32Types.h"

#include <cstdint>
#include <vector>

namespace plat {

class ChangedAreas {
public:
    // More rectangles than this are merged: each one costs the window a
    // painting of its own.
    static constexpr int kMaxAreas = 8;

    ChangedAreas() = default;
    // A picture made as a copy, or given another's pixels, is new to
    // whoever showed it before: all of it counts as changed.
    ChangedAreas(const ChangedAreas&) {}
    ChangedAreas& operator=(const ChangedAreas&) {
        all();
        return *this;
    }

    void all() {
        whole_ = true;
        count_ = 0;
    }
    void clear() {
        whole_ = false;
        count_ = 0;
    }
    // x0 <= x < x1, y0 <= y < y1; nothing when empty.
    void add(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    // The rectangles written since the last call (the whole width x height
    // after all()), and forgets them. Empty when nothing was written.
    std::vector<Rect> take(int width, int height);

private:
    bool whole_ = true;  // a new picture is all new
    int count_ = 0;
    Rect areas_[kMaxAreas];
};

}  // namespace plat
