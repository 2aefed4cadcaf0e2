// Picture storage and the bitwise drawing operations. BMP loading is in
// BmpLoad.cpp, text in fonts/PictureText.cpp.
#include "platform/pixels/Picture.h"

#include "platform/QtModule.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {

// A picture bigger than this is refused rather than allocated: no game
// picture comes near it, and a broken size must not exhaust memory.
constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;

constexpr uint32_t kOpaque = 0xFF000000u;

inline uint32_t combine(CopyMode mode, uint32_t s, uint32_t d) {
    switch (mode) {
    case CopyMode::SrcCopy: return s | kOpaque;
    case CopyMode::SrcAnd: return (s & d) | kOpaque;
    case CopyMode::SrcPaint: return (s | d) | kOpaque;
    case CopyMode::SrcErase: return (s & ~d) | kOpaque;
    }
    return s | kOpaque;
}

// Four pixels at a time with the compiler's vector types: the optimiser at
// -O2 leaves these loops scalar otherwise.
using Pixels4 = uint32_t __attribute__((vector_size(16)));

template <class Op>
void combineRowWith(uint32_t* __restrict d, const uint32_t* __restrict s, int n, Op op) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Pixels4 a, b;
        std::memcpy(&a, s + i, sizeof a);
        std::memcpy(&b, d + i, sizeof b);
        const Pixels4 r = op(a, b);
        std::memcpy(d + i, &r, sizeof r);
    }
    for (; i < n; ++i) d[i] = op(s[i], d[i]);
}

template <class Op>
void combineRowsWith(uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int64_t rows, Op op) {
    for (int64_t y = 0; y < rows; ++y, d += dStride, s += sStride) combineRowWith(d, s, n, op);
}

// `rows` rows of n pixels; the mode is chosen once for all of them, as a
// transition draws thousands of small pieces.
void combineRows(CopyMode mode, uint32_t* d, size_t dStride, const uint32_t* s, size_t sStride, int n, int64_t rows) {
    switch (mode) {
    case CopyMode::SrcCopy: combineRowsWith(d, dStride, s, sStride, n, rows, [](auto a, auto) { return a | kOpaque; }); break;
    case CopyMode::SrcAnd: combineRowsWith(d, dStride, s, sStride, n, rows, [](auto a, auto b) { return (a & b) | kOpaque; }); break;
    case CopyMode::SrcPaint: combineRowsWith(d, dStride, s, sStride, n, rows, [](auto a, auto b) { return (a | b) | kOpaque; }); break;
    case CopyMode::SrcErase: combineRowsWith(d, dStride, s, sStride, n, rows, [](auto a, auto b) { return (a & ~b) | kOpaque; }); break;
    }
}

// Whether eight pixels at d differ anywhere from the source's copy of them.
bool eightDiffer(const uint32_t* d, const uint32_t* s) {
    Pixels4 a0, a1, b0, b1;
    std::memcpy(&a0, s, sizeof a0);
    std::memcpy(&a1, s + 4, sizeof a1);
    std::memcpy(&b0, d, sizeof b0);
    std::memcpy(&b1, d + 4, sizeof b1);
    const Pixels4 differ = ((a0 | kOpaque) ^ b0) | ((a1 | kOpaque) ^ b1);
    uint64_t halves[2];
    std::memcpy(halves, &differ, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The first pixel of a row that differs from the source's copy, n if none
// does.
int firstDifference(const uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
    while (i + 8 <= n && !eightDiffer(d + i, s + i)) i += 8;
    while (i < n && d[i] == (s[i] | kOpaque)) ++i;
    return i;
}

// The last pixel of a row that differs from the source's copy, given that
// the one at `first` does.
int lastDifference(const uint32_t* d, const uint32_t* s, int first, int n) {
    int end = n;
    while (end - 8 > first && !eightDiffer(d + end - 8, s + end - 8)) end -= 8;
    int last = end - 1;
    while (last > first && d[last] == (s[last] | kOpaque)) --last;
    return last;
}

// Copies the part of a row that differs from the source's row between
// columns lo and hi, and counts it as changed, so that the window paints
// only that.
void copyChangedSpan(uint32_t* d, const uint32_t* s, int lo, int hi, int y, ChangedAreas& changes) {
    const int first = lo + firstDifference(d + lo, s + lo, hi - lo);
    if (first == hi) return;
    const int last = lastDifference(d, s, first, hi);
    combineRowWith(d + first, s + first, last + 1 - first, [](auto a, auto) { return a | kOpaque; });
    changes.add(first, y, last + 1, int64_t(y) + 1);
}

std::atomic<uint64_t> lastCopyNumber{0};

// Extents of a rectangle in 64 bits, so that no sum of huge coordinates
// overflows.
struct Span {
    int64_t start, length;  // length may be negative (a mirrored extent)
};

}  // namespace

Picture::Picture() = default;

Picture::Picture(int width, int height) { setSize(width, height); }

bool Picture::mayHold(int64_t width, int64_t height) const {
    if (width <= 0 || height <= 0) return true;
    if (width * height > kMaxPixels) return false;
    const uint64_t own = px_ && px_.use_count() == 1 ? px_->size() * sizeof(uint32_t) : 0;
    return pictureFitsBudget(uint64_t(width * height) * sizeof(uint32_t), own);
}

bool Picture::setSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w_ && height == h_) return true;
    if (!mayHold(width, height)) {
        setSize(0, 0);
        notePictureFailure(width, height, true);
        return false;
    }
    if (width == 0 || height == 0)
        cover_.reset();  // nothing of it is kept
    else
        settle();
    touch();
    allWritten();
    const size_t count = size_t(width) * size_t(height);
    // The old pixels that are kept are copied before the old storage goes:
    // only its own storage goes first when nothing of it is kept.
    if (count == 0 || !px_) {
        px_.reset();
        if (count > 0) px_ = std::make_shared<PixelBuffer>(count, kOpaque);
        w_ = width;
        h_ = height;
        return true;
    }
    auto fresh = std::make_shared<PixelBuffer>(count, kOpaque);
    const int keepW = std::min(width, w_);
    const int keepH = std::min(height, h_);
    for (int y = 0; y < keepH; ++y)
        std::memcpy(fresh->data() + size_t(y) * width, px_->data() + size_t(y) * w_, size_t(keepW) * 4);
    w_ = width;
    h_ = height;
    px_ = std::move(fresh);
    return true;
}

namespace {
std::atomic<uint64_t> lastVersion{0};
}  // namespace

void Picture::touch() { version_ = lastVersion.fetch_add(1, std::memory_order_relaxed) + 1; }

void Picture::settle() const {
    if (!cover_) return;
    const std::shared_ptr<const Cover> c = std::move(cover_);  // leaves cover_ empty
    const size_t count = size_t(w_) * size_t(h_);
    if (!px_ || px_.use_count() > 1 || px_->size() != count || px_ == c->pixels) px_ = std::make_shared<PixelBuffer>(count);
    combineRows(CopyMode::SrcCopy, px_->data(), size_t(w_), c->pixels->data() + size_t(c->y) * size_t(c->width) + size_t(c->x),
                size_t(c->width), w_, h_);
}

void Picture::detach() {
    settle();
    touch();
    if (px_ && px_.use_count() > 1) {
        // Unfilled storage and one block copy: the vector's own copy goes
        // through the allocator pixel by pixel.
        auto own = std::make_shared<PixelBuffer>(px_->size());
        std::memcpy(own->data(), px_->data(), px_->size() * sizeof(uint32_t));
        px_ = std::move(own);
    }
}

void Picture::detachToOverwrite() {
    touch();
    // Not drawn: none of it would be seen. Held until the pixels are
    // checked, as settle does.
    const std::shared_ptr<const Cover> cover = std::move(cover_);
    const size_t count = size_t(w_) * size_t(h_);
    if (px_ && (px_.use_count() > 1 || px_->size() != count)) px_ = std::make_shared<PixelBuffer>(count);
}

uint32_t* Picture::storageToOverwrite(int width, int height) {
    if (width <= 0 || height <= 0 || !mayHold(width, height)) {
        setSize(0, 0);
        if (width > 0 && height > 0) notePictureFailure(width, height, true);
        return nullptr;
    }
    const size_t count = size_t(width) * size_t(height);
    touch();
    allWritten();
    cover_.reset();  // overwritten whole
    if (!px_ || px_.use_count() > 1 || px_->size() != count) {
        px_.reset();  // given back before the new storage is taken
        px_ = std::make_shared<PixelBuffer>(count);
    }
    w_ = width;
    h_ = height;
    return px_->data();
}

uint32_t* Picture::scanLine(int y) {
    if (!px_) return nullptr;
    detach();
    written(0, y, w_, int64_t(y) + 1);
    return px_->data() + size_t(y) * size_t(w_);
}

const uint32_t* Picture::scanLine(int y) const {
    settle();
    if (!px_) return nullptr;
    return px_->data() + size_t(y) * size_t(w_);
}

Colour Picture::pixel(int x, int y) const {
    settle();
    if (!px_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return colourFromWord((*px_)[size_t(y) * w_ + x]);
}

void Picture::setPixel(int x, int y, Colour c) {
    if (!px_ || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    detach();
    written(x, y, int64_t(x) + 1, int64_t(y) + 1);
    (*px_)[size_t(y) * w_ + x] = wordFromColour(c);
}

Colour Picture::transparentColour() const {
    if (transparentMode == TransparentMode::Fixed) return transparentColour_ & 0xFFFFFFu;
    if (empty()) return clBlack;
    return pixel(0, h_ - 1);
}

bool Picture::savePng(const std::string& hostPath) const {
    if (empty()) return false;
    settle();
    const QtModule* qt = qtModule();
    return qt && qt->savePng(px_->data(), w_, h_, hostPath);
}

void Picture::draw(int x, int y, const Picture& source) {
    if (empty() || source.empty()) return;
    source.settle();
    const int srcW = source.w_, srcH = source.h_;
    const bool larger = srcW > w_ || srcH > h_;
    if (larger && !source.transparent && copyMode == CopyMode::SrcCopy && x <= 0 && y <= 0 &&
        int64_t(x) + srcW >= w_ && int64_t(y) + srcH >= h_) {
        touch();
        allWritten();
        cover_ = std::make_shared<const Cover>(Cover{source.px_, srcW, -int64_t(x), -int64_t(y)});
        return;
    }
    const bool skip = source.transparent;
    const uint32_t key = skip ? wordFromColour(source.transparentColour()) & 0xFFFFFFu : 0;
    // Drawing a picture onto itself reads the old pixels: holding them makes
    // detach give this picture new ones.
    const std::shared_ptr<PixelBuffer> self = &source == this ? px_ : nullptr;
    const PixelBuffer& from = *source.px_;
    detach();
    const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(w_, int64_t(x) + srcW);
    const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(h_, int64_t(y) + srcH);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = int(x1 - x0);
    uint32_t* d = px_->data() + size_t(y0) * w_ + x0;
    const uint32_t* s = from.data() + size_t(y0 - y) * srcW + (x0 - x);
    if (!skip && copyMode == CopyMode::SrcCopy && x0 == 0 && y0 == 0 && x1 == w_ && y1 == h_) {
        copyWhole(source, s);  // a source of the same size at (0, 0), else it would be a cover
        return;
    }
    written(x0, y0, x1, y1);
    if (!skip) {
        combineRows(copyMode, d, size_t(w_), s, size_t(srcW), n, y1 - y0);
        return;
    }
    for (int64_t dy = y0; dy < y1; ++dy, d += w_, s += srcW)
        for (int i = 0; i < n; ++i)
            if ((s[i] & 0xFFFFFFu) != key) d[i] = s[i] | kOpaque;
}

void Picture::copyWhole(const Picture& source, const uint32_t* s) {
    // Where the two may differ: the areas either wrote since this picture
    // was last made a whole copy of the source; everywhere if it was not.
    std::vector<Rect> areas;
    if (&source != this && copiedOnto_ && copyNumber_ != 0 && source.copyNumber_ == copyNumber_) {
        areas = source.sinceCopy_.take(w_, h_);
        const std::vector<Rect> own = sinceCopy_.take(w_, h_);
        areas.insert(areas.end(), own.begin(), own.end());
    } else {
        areas.push_back({0, 0, w_, h_});
    }
    uint32_t* d = px_->data();
    for (int y = 0; y < h_; ++y, d += w_, s += w_) {
        int lo = w_, hi = 0;
        for (const Rect& a : areas) {
            if (y < a.top || y >= a.bottom) continue;
            lo = std::min(lo, a.left);
            hi = std::max(hi, a.right);
        }
        if (lo < hi) copyChangedSpan(d, s, lo, hi, y, changes_);
    }
    copyNumber_ = source.copyNumber_ = lastCopyNumber.fetch_add(1, std::memory_order_relaxed) + 1;
    source.copiedOnto_ = false;
    copiedOnto_ = true;
    source.sinceCopy_.clear();
    sinceCopy_.clear();
}

void Picture::copyRect(const Rect& dst, const Picture& source, const Rect& srcRect) {
    if (empty() || source.empty()) return;
    // Extents as the raster operation takes them: a rectangle whose right is
    // left of its left (or bottom above top) is the same area mirrored.
    const int64_t dw = int64_t(dst.right) - dst.left, dh = int64_t(dst.bottom) - dst.top;
    const int64_t sw = int64_t(srcRect.right) - srcRect.left, sh = int64_t(srcRect.bottom) - srcRect.top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    const bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    const int64_t dl = std::min<int64_t>(dst.left, dst.right), dt = std::min<int64_t>(dst.top, dst.bottom);
    const int64_t sl = std::min<int64_t>(srcRect.left, srcRect.right), st = std::min<int64_t>(srcRect.top, srcRect.bottom);
    const int64_t adw = dw < 0 ? -dw : dw, adh = dh < 0 ? -dh : dh;
    const int64_t asw = sw < 0 ? -sw : sw, ash = sh < 0 ? -sh : sh;

    source.settle();
    // Drawing a picture onto itself reads the old pixels: holding them makes
    // detach give this picture new ones.
    const std::shared_ptr<PixelBuffer> self = &source == this ? px_ : nullptr;
    const PixelBuffer& from = *source.px_;
    const int srcW = source.w_, srcH = source.h_;
    const int64_t x0 = std::max<int64_t>(0, dl), x1 = std::min<int64_t>(w_, dl + adw);
    const int64_t y0 = std::max<int64_t>(0, dt), y1 = std::min<int64_t>(h_, dt + adh);
    // 1:1, the common case: the source side is clipped as well.
    const bool oneToOne = !flipX && !flipY && asw == adw && ash == adh;
    const int64_t cx0 = std::max(x0, dl - sl), cx1 = std::min(x1, dl - sl + srcW);
    const int64_t cy0 = std::max(y0, dt - st), cy1 = std::min(y1, dt - st + srcH);
    if (oneToOne && copyMode == CopyMode::SrcCopy && cx0 == 0 && cy0 == 0 && cx1 == w_ && cy1 == h_)
        detachToOverwrite();
    else
        detach();
    if (x0 >= x1 || y0 >= y1) return;

    const int n = int(x1 - x0);
    if (oneToOne) {
        if (cx0 >= cx1 || cy0 >= cy1) return;
        written(cx0, cy0, cx1, cy1);
        combineRows(copyMode, px_->data() + size_t(cy0) * w_ + cx0, size_t(w_),
                    from.data() + size_t(cy0 - dt + st) * srcW + (cx0 - dl + sl), size_t(srcW), int(cx1 - cx0), cy1 - cy0);
        return;
    }

    // Nearest source pixel of each destination pixel; -1 where it falls
    // outside the source picture (that destination pixel stays as it is).
    auto mapAxis = [](int64_t d0, int64_t d1, int64_t dStart, int64_t dLen, int64_t sStart, int64_t sLen, bool flip, int limit) {
        std::vector<int> map(size_t(d1 - d0));
        const bool wide = dLen > INT32_MAX || sLen > INT32_MAX;
        for (int64_t d = d0; d < d1; ++d) {
            // Both factors may come close to 2^32 only for absurd rectangles.
            int64_t offset = wide ? int64_t(static_cast<__int128>(d - dStart) * sLen / dLen) : (d - dStart) * sLen / dLen;
            if (flip) offset = sLen - 1 - offset;
            const int64_t s = sStart + offset;
            map[size_t(d - d0)] = (s >= 0 && s < limit) ? int(s) : -1;
        }
        return map;
    };
    written(x0, y0, x1, y1);
    const std::vector<int> cols = mapAxis(x0, x1, dl, adw, sl, asw, flipX, srcW);
    const std::vector<int> rows = mapAxis(y0, y1, dt, adh, st, ash, flipY, srcH);
    for (int64_t dy = y0; dy < y1; ++dy) {
        const int sy = rows[size_t(dy - y0)];
        if (sy < 0) continue;
        uint32_t* d = px_->data() + size_t(dy) * w_ + x0;
        const uint32_t* s = from.data() + size_t(sy) * srcW;
        for (int i = 0; i < n; ++i)
            if (cols[size_t(i)] >= 0) d[i] = combine(copyMode, s[cols[size_t(i)]], d[i]);
    }
}

void Picture::fillRect(const Rect& r) {
    if (empty()) return;
    const int64_t x0 = std::max<int64_t>(0, r.left), x1 = std::min<int64_t>(w_, r.right);
    const int64_t y0 = std::max<int64_t>(0, r.top), y1 = std::min<int64_t>(h_, r.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    Picture pattern;
    if (brushPattern && !brushPattern->empty()) {
        brushPattern->settle();
        pattern = *brushPattern;
    }
    if (x0 == 0 && y0 == 0 && x1 == w_ && y1 == h_)
        detachToOverwrite();
    else
        detach();
    written(x0, y0, x1, y1);
    if (pattern.empty()) {
        const uint32_t colour = wordFromColour(brushColour);
        for (int64_t y = y0; y < y1; ++y) std::fill(px_->data() + size_t(y) * w_ + x0, px_->data() + size_t(y) * w_ + x1, colour);
        return;
    }
    // The brush grid starts at this picture's (0, 0), wherever the fill is:
    // each pattern row, tiled across the fill's columns, is made once.
    const int n = int(x1 - x0);
    std::vector<uint32_t> tiled(size_t(pattern.h_) * n);
    for (int r = 0; r < pattern.h_; ++r) {
        const uint32_t* p = pattern.px_->data() + size_t(r) * pattern.w_;
        for (int i = 0; i < n; ++i) tiled[size_t(r) * n + i] = p[(x0 + i) % pattern.w_] | kOpaque;
    }
    for (int64_t y = y0; y < y1; ++y) {
        const uint32_t* row = tiled.data() + size_t(y % pattern.h_) * n;
        std::copy(row, row + n, px_->data() + size_t(y) * w_ + x0);
    }
}

}  // namespace plat
