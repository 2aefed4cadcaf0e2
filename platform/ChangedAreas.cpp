#include "platform/ChangedAreas.h"

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// Pixels that stay the same between two changed runs of a row before they are
// two spans: painting a few unchanged pixels costs less than another rectangle.
constexpr int kGap = 64;
// Equal pixels are skipped in blocks of this many before looking pixel by pixel.
constexpr int kBlock = 64;

int nextDifference(const uint32_t* a, const uint32_t* b, int x, int w) {
    while (x + kBlock <= w && std::memcmp(a + x, b + x, kBlock * 4) == 0) x += kBlock;
    while (x < w && a[x] == b[x]) ++x;
    return x;
}

}  // namespace

std::vector<Rect> copyChangedAreas(const Picture& from, Picture& copy, size_t maxAreas) {
    std::vector<Rect> areas;
    const int w = from.width(), h = from.height();
    if (from.empty() || copy.width() != w || copy.height() != h) return areas;
    // Writing a row may first give the copy pixels of its own; from then on
    // the rows read and the rows written are the same memory.
    copy.scanLine(0);
    const Picture& shown = copy;
    Rect bound{w, h, -1, -1};
    bool tooMany = false;
    // Rectangles that reached the previous row, which a span of the same
    // columns on this row lengthens.
    std::vector<size_t> open, stillOpen;
    for (int y = 0; y < h; ++y) {
        const uint32_t* a = from.scanLine(y);
        const uint32_t* b = shown.scanLine(y);
        stillOpen.clear();
        if (std::memcmp(a, b, size_t(w) * 4) != 0) {
            uint32_t* out = copy.scanLine(y);
            int x = nextDifference(a, b, 0, w);
            while (x < w) {
                const int left = x;
                int last = x;
                // The span goes on while the next difference is within the gap.
                int next = nextDifference(a, b, last + 1, w);
                while (next < w && next - last <= kGap) {
                    last = next;
                    next = nextDifference(a, b, last + 1, w);
                }
                std::memcpy(out + left, a + left, size_t(last - left + 1) * 4);
                bound = {std::min(bound.left, left), std::min(bound.top, y), std::max(bound.right, last + 1), y + 1};
                if (!tooMany) {
                    auto same = std::find_if(open.begin(), open.end(), [&](size_t i) {
                        return areas[i].left == left && areas[i].right == last + 1;
                    });
                    if (same != open.end()) {
                        areas[*same].bottom = y + 1;
                        stillOpen.push_back(*same);
                    } else if (areas.size() < maxAreas) {
                        areas.push_back({left, y, last + 1, y + 1});
                        stillOpen.push_back(areas.size() - 1);
                    } else {
                        tooMany = true;
                    }
                }
                x = next;
            }
        }
        open.swap(stillOpen);
    }
    if (tooMany) areas.assign(1, bound);
    return areas;
}

}  // namespace plat
