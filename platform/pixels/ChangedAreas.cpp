// Recording the areas written on a picture, merged when they lie close.
#include "platform/pixels/ChangedAreas.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// Areas less than this apart are one rectangle: painting a few unchanged
// pixels costs less than another rectangle, which the window paints and
// sends to the X server on its own.
constexpr int kGap = 64;

// Overlapping, touching or near: the strips of a wipe drawn one after the
// other, or the lines of a band a few pixels apart, grow one rectangle.
bool near(const Rect& a, const Rect& b) {
    return int64_t(a.left) - kGap <= b.right && int64_t(b.left) - kGap <= a.right && int64_t(a.top) - kGap <= b.bottom &&
           int64_t(b.top) - kGap <= a.bottom;
}

Rect around(const Rect& a, const Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

int64_t area(const Rect& r) { return int64_t(r.width()) * r.height(); }

}  // namespace

void ChangedAreas::add(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (whole_ || x0 >= x1 || y0 >= y1) return;
    // The callers clip to their picture, whose sides fit an int.
    const Rect r{int(x0), int(y0), int(x1), int(y1)};
    for (int i = 0; i < count_; ++i) {
        if (near(areas_[i], r)) {
            areas_[i] = around(areas_[i], r);
            return;
        }
    }
    if (count_ < kMaxAreas) {
        areas_[count_++] = r;
        return;
    }
    // Full: the rectangle that grows least takes it in.
    int best = 0;
    int64_t bestGrowth = INT64_MAX;
    for (int i = 0; i < count_; ++i) {
        const int64_t growth = area(around(areas_[i], r)) - area(areas_[i]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    areas_[best] = around(areas_[best], r);
}

std::vector<Rect> ChangedAreas::take(int width, int height) {
    std::vector<Rect> out;
    if (whole_) {
        if (width > 0 && height > 0) out.push_back({0, 0, width, height});
    } else {
        for (int i = 0; i < count_; ++i) {
            const Rect& a = areas_[i];
            const Rect r{std::max(a.left, 0), std::max(a.top, 0), std::min(a.right, width), std::min(a.bottom, height)};
            if (r.left < r.right && r.top < r.bottom) out.push_back(r);
        }
    }
    whole_ = false;
    count_ = 0;
    return out;
}

}  // namespace plat
