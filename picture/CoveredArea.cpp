// The pixels rectangles cover, a bit each, and the same pixels as a few
// rectangles again.
#include "picture/PictureParts.h"

#include <algorithm>

namespace picture {

namespace {

constexpr uint64_t kAll = ~uint64_t(0);

// The first x >= from whose bit is `set`, or the area's width.
int nextBit(const uint64_t* row, const CoveredArea& area, int from, bool set) {
    size_t word = size_t(from) / 64;
    // A run ending at the right edge makes from equal the width; at width 64 that is word 1 of a
    // one-word row, past its end.
    if (word >= area.rowWords) return area.width;
    // Only the first word is masked, so that bits below from are ignored: from = 70 starts in word
    // 1 without its low 6 bits.
    uint64_t bits = (set ? row[word] : ~row[word]) & (kAll << (from % 64));
    while (bits == 0) {
        if (++word == area.rowWords) return area.width;
        bits = set ? row[word] : ~row[word];
    }
    return std::min(area.width, int(word * 64 + size_t(__builtin_ctzll(bits))));
}

}  // namespace

CoveredArea coveredArea(int width, int height) {
    CoveredArea area;
    area.width = std::max(width, 0);
    area.height = std::max(height, 0);
    // Rounded up so that each row starts on its own word: 65 pixels take 2 words.
    area.rowWords = (size_t(area.width) + 63) / 64;
    area.bits.assign(area.rowWords * size_t(area.height), 0);
    return area;
}

void cover(CoveredArea& area, const plat::Rect& r) {
    const int64_t x0 = std::max<int64_t>(0, std::min(r.left, r.right));
    const int64_t x1 = std::min<int64_t>(area.width, std::max(r.left, r.right));
    const int64_t y0 = std::max<int64_t>(0, std::min(r.top, r.bottom));
    const int64_t y1 = std::min<int64_t>(area.height, std::max(r.top, r.bottom));
    // An empty rectangle must leave here, before x1 - 1 is used as a pixel index.
    if (x0 >= x1 || y0 >= y1) return;
    const size_t first = size_t(x0) / 64, last = size_t(x1 - 1) / 64;
    // For x0 = 60 and x1 = 70, firstBits holds bits 60 to 63 of word 0 and lastBits bits 0 to 5 of
    // word 1.
    const uint64_t firstBits = kAll << (x0 % 64), lastBits = kAll >> (63 - (x1 - 1) % 64);
    for (int64_t y = y0; y < y1; ++y) {
        uint64_t* row = area.bits.data() + size_t(y) * area.rowWords;
        if (first == last) {
            // Within one word the masks must be intersected; setting them in turn would fill the
            // whole word.
            row[first] |= firstBits & lastBits;
            continue;
        }
        row[first] |= firstBits;
        std::fill(row + first + 1, row + last, kAll);
        row[last] |= lastBits;
    }
}

void forEachCovered(const CoveredArea& area, const std::function<void(const plat::Rect&)>& covered) {
    for (int top = 0; top < area.height;) {
        const uint64_t* row = area.bits.data() + size_t(top) * area.rowWords;
        int bottom = top + 1;
        // Whole words can be compared because cover clips at the width, leaving the spare bits
        // clear.
        while (bottom < area.height && std::equal(row, row + area.rowWords, row + size_t(bottom - top) * area.rowWords))
            ++bottom;
        // A row with nothing covered gives the width at once, so no rectangle is reported.
        for (int x = nextBit(row, area, 0, true); x < area.width;) {
            const int end = nextBit(row, area, x, false);
            covered({x, top, end, bottom});
            x = nextBit(row, area, end, true);
        }
        top = bottom;
    }
}

}  // namespace picture
