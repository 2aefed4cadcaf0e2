// Picture storage and the bitwise drawing operations. BMP loading is in
// BmpLoad.cpp, text in PictureText.cpp.
#include "platform/Picture.h"

#include <QImage>

#include <algorithm>
#include <cstring>

namespace plat {

namespace {

// A picture bigger than this is refused rather than allocated: no game
// picture comes near it, and a broken size must not exhaust memory.
constexpr int64_t kMaxPixels = int64_t(64) * 1024 * 1024;

constexpr uint32_t kOpaque = 0xFF000000u;

// One pixel of what combineRow does for a whole row; copyRect uses it where columns are mapped
// singly. The OR with kOpaque matters most for SrcErase: ~d clears the top byte, so the AND would
// leave it at 0.
inline uint32_t combine(CopyMode mode, uint32_t s, uint32_t d) {
    switch (mode) {
    case CopyMode::SrcCopy: return s | kOpaque;
    case CopyMode::SrcAnd: return (s & d) | kOpaque;
    case CopyMode::SrcPaint: return (s | d) | kOpaque;
    case CopyMode::SrcErase: return (s & ~d) | kOpaque;
    }
    return s | kOpaque;
}

// The mode is chosen once per row rather than once per pixel. Source and destination rows must
// each hold n words.
void combineRow(CopyMode mode, uint32_t* d, const uint32_t* s, int n) {
    switch (mode) {
    case CopyMode::SrcCopy:
        for (int i = 0; i < n; ++i) d[i] = s[i] | kOpaque;
        break;
    case CopyMode::SrcAnd:
        for (int i = 0; i < n; ++i) d[i] = (s[i] & d[i]) | kOpaque;
        break;
    case CopyMode::SrcPaint:
        for (int i = 0; i < n; ++i) d[i] = (s[i] | d[i]) | kOpaque;
        break;
    case CopyMode::SrcErase:
        for (int i = 0; i < n; ++i) d[i] = (s[i] & ~d[i]) | kOpaque;
        break;
    }
}

// Extents of a rectangle in 64 bits, so that no sum of huge coordinates
// overflows.
struct Span {
    int64_t start, length;  // length may be negative (a mirrored extent)
};

}  // namespace

Picture::Picture() = default;

Picture::Picture(int width, int height) { setSize(width, height); }

void Picture::setSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // The product is taken in 64 bits, so two large ints cannot wrap round to a small count that
    // passes the test. A refused size turns into 0 x 0, which drops the existing pixels.
    if (int64_t(width) * height > kMaxPixels) width = height = 0;
    if (width == w_ && height == h_) return;
    const size_t count = size_t(width) * size_t(height);
    auto fresh = std::make_shared<std::vector<uint32_t>>(count, kOpaque);
    // Rows are copied one at a time because the two buffers have different strides. The old buffer
    // is only read, so other pictures sharing it keep their pixels and no detach() is needed.
    if (px_ && count > 0) {
        const int keepW = std::min(width, w_);
        const int keepH = std::min(height, h_);
        for (int y = 0; y < keepH; ++y)
            std::memcpy(fresh->data() + size_t(y) * width, px_->data() + size_t(y) * w_, size_t(keepW) * 4);
    }
    w_ = width;
    h_ = height;
    // No buffer is kept for an empty picture, which is why the other methods test px_ or empty()
    // before touching pixels.
    px_ = count > 0 ? std::move(fresh) : nullptr;
}

// Gives this picture its own buffer if another one shares it. It has to run before any write, and
// before taking the pointer to write through, since it may replace px_.
void Picture::detach() {
    if (px_ && px_.use_count() > 1) px_ = std::make_shared<std::vector<uint32_t>>(*px_);
}

// Detaches even if the caller only reads, so the const overload is the cheaper one for reading.
// The row number is not checked.
uint32_t* Picture::scanLine(int y) {
    if (!px_) return nullptr;
    detach();
    return px_->data() + size_t(y) * size_t(w_);
}

const uint32_t* Picture::scanLine(int y) const {
    if (!px_) return nullptr;
    return px_->data() + size_t(y) * size_t(w_);
}

Colour Picture::pixel(int x, int y) const {
    if (!px_ || x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return colourFromWord((*px_)[size_t(y) * w_ + x]);
}

void Picture::setPixel(int x, int y, Colour c) {
    // Tested before detach(), so a write outside the picture does not cost a copy of shared
    // pixels.
    if (!px_ || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    detach();
    (*px_)[size_t(y) * w_ + x] = wordFromColour(c);
}

Colour Picture::transparentColour() const {
    if (transparentMode == TransparentMode::Fixed) return transparentColour_ & 0xFFFFFFu;
    if (empty()) return clBlack;
    return pixel(0, h_ - 1);
}

bool Picture::savePng(const std::string& hostPath) const {
    if (empty()) return false;
    // QImage wraps the pixel buffer without copying it, so px_ must outlive the image. RGB32
    // matches the stored word layout and ignores the top byte.
    const QImage image(reinterpret_cast<const uchar*>(px_->data()), w_, h_, w_ * 4, QImage::Format_RGB32);
    return image.save(QString::fromStdString(hostPath), "PNG");
}

void Picture::draw(int x, int y, const Picture& source) {
    if (empty() || source.empty()) return;
    const Picture src = source;  // shares the pixels; drawing a picture onto itself reads the old ones
    detach();
    // Clips in 64 bits, since x plus the source width may exceed an int. With x = -3 and a source
    // 10 wide, columns 0 to 6 are drawn, starting at source column 3.
    const int64_t x0 = std::max<int64_t>(0, x), x1 = std::min<int64_t>(w_, int64_t(x) + src.w_);
    const int64_t y0 = std::max<int64_t>(0, y), y1 = std::min<int64_t>(h_, int64_t(y) + src.h_);
    if (x0 >= x1 || y0 >= y1) return;
    const int n = int(x1 - x0);
    const bool skip = src.transparent;
    // The key is compared on the three colour bytes only. In Auto mode it is the source's own
    // bottom-left pixel, read from the copy and so unaffected by this drawing.
    const uint32_t key = wordFromColour(src.transparentColour()) & 0xFFFFFFu;
    for (int64_t dy = y0; dy < y1; ++dy) {
        uint32_t* d = px_->data() + size_t(dy) * w_ + x0;
        const uint32_t* s = src.px_->data() + size_t(dy - y) * src.w_ + (x0 - x);
        if (skip) {
            for (int i = 0; i < n; ++i)
                if ((s[i] & 0xFFFFFFu) != key) d[i] = s[i] | kOpaque;
        } else {
            combineRow(copyMode, d, s, n);
        }
    }
}

void Picture::copyRect(const Rect& dst, const Picture& source, const Rect& srcRect) {
    if (empty() || source.empty()) return;
    // Extents as the raster operation takes them: a rectangle whose right is
    // left of its left (or bottom above top) is the same area mirrored.
    const int64_t dw = int64_t(dst.right) - dst.left, dh = int64_t(dst.bottom) - dst.top;
    const int64_t sw = int64_t(srcRect.right) - srcRect.left, sh = int64_t(srcRect.bottom) - srcRect.top;
    // Besides having nothing to draw, a zero destination extent would be a division by zero in
    // mapAxis.
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // Mirroring both rectangles along an axis cancels out, so only differing signs flip it.
    const bool flipX = (dw < 0) != (sw < 0), flipY = (dh < 0) != (sh < 0);
    // Normalises to a low edge and a positive length: left 10 and right 4 become start 4, length
    // 6, covering columns 4 to 9.
    const int64_t dl = std::min<int64_t>(dst.left, dst.right), dt = std::min<int64_t>(dst.top, dst.bottom);
    const int64_t sl = std::min<int64_t>(srcRect.left, srcRect.right), st = std::min<int64_t>(srcRect.top, srcRect.bottom);
    const int64_t adw = dw < 0 ? -dw : dw, adh = dh < 0 ? -dh : dh;
    const int64_t asw = sw < 0 ? -sw : sw, ash = sh < 0 ? -sh : sh;

    // Holding a second reference makes detach() clone the buffer when source is this picture, so
    // reads see the old pixels while writes go to the new ones.
    const Picture src = source;
    detach();
    const int64_t x0 = std::max<int64_t>(0, dl), x1 = std::min<int64_t>(w_, dl + adw);
    const int64_t y0 = std::max<int64_t>(0, dt), y1 = std::min<int64_t>(h_, dt + adh);
    // Past this point both maps have at least one entry, which front() and back() below rely on.
    if (x0 >= x1 || y0 >= y1) return;

    // Nearest source pixel of each destination pixel; -1 where it falls
    // outside the source picture (that destination pixel stays as it is).
    auto mapAxis = [](int64_t d0, int64_t d1, int64_t dStart, int64_t dLen, int64_t sStart, int64_t sLen, bool flip, int limit) {
        std::vector<int> map(size_t(d1 - d0));
        for (int64_t d = d0; d < d1; ++d) {
            // Both factors may come close to 2^32: multiply in 128 bits.
            int64_t offset = int64_t(static_cast<__int128>(d - dStart) * sLen / dLen);
            // Stretching 3 source pixels over 6 gives offsets 0,0,1,1,2,2; flipped, they become
            // 2,2,1,1,0,0.
            if (flip) offset = sLen - 1 - offset;
            const int64_t s = sStart + offset;
            map[size_t(d - d0)] = (s >= 0 && s < limit) ? int(s) : -1;
        }
        return map;
    };
    const std::vector<int> cols = mapAxis(x0, x1, dl, adw, sl, asw, flipX, src.w_);
    const std::vector<int> rows = mapAxis(y0, y1, dt, adh, st, ash, flipY, src.h_);

    // With equal widths and no flip, the columns rise by one each step, so if the first and last
    // lie inside the source, all between do too. The row can then be combined as one contiguous
    // run.
    const bool straight = !flipX && asw == adw && cols.front() >= 0 && cols.back() >= 0;
    const int n = int(x1 - x0);
    for (int64_t dy = y0; dy < y1; ++dy) {
        const int sy = rows[size_t(dy - y0)];
        if (sy < 0) continue;
        uint32_t* d = px_->data() + size_t(dy) * w_ + x0;
        const uint32_t* s = src.px_->data() + size_t(sy) * src.w_;
        if (straight) {
            combineRow(copyMode, d, s + cols.front(), n);
            continue;
        }
        for (int i = 0; i < n; ++i)
            if (cols[size_t(i)] >= 0) d[i] = combine(copyMode, s[cols[size_t(i)]], d[i]);
    }
}

void Picture::fillRect(const Rect& r) {
    if (empty()) return;
    const int64_t x0 = std::max<int64_t>(0, r.left), x1 = std::min<int64_t>(w_, r.right);
    const int64_t y0 = std::max<int64_t>(0, r.top), y1 = std::min<int64_t>(h_, r.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    // Copied before detach() so that a brush pointing at this very picture still tiles from its
    // old pixels. The copy shares storage and stays empty when no usable pattern is set, which
    // selects the solid colour below.
    Picture pattern;
    if (brushPattern && !brushPattern->empty()) pattern = *brushPattern;
    detach();
    const uint32_t colour = wordFromColour(brushColour);
    for (int64_t y = y0; y < y1; ++y) {
        uint32_t* d = px_->data() + size_t(y) * w_;
        if (pattern.empty()) {
            std::fill(d + x0, d + x1, colour);
            continue;
        }
        // The brush grid starts at this picture's (0, 0), wherever the fill is.
        const uint32_t* p = pattern.px_->data() + size_t(y % pattern.h_) * pattern.w_;
        // Clipping keeps x and y non-negative, so the remainders are valid indexes: with a pattern
        // 8 wide, column 10 takes pattern column 2. copyMode plays no part in fills.
        for (int64_t x = x0; x < x1; ++x) d[x] = p[x % pattern.w_] | kOpaque;
    }
}

}  // namespace plat
