// Picture: a 24-bit colour bitmap with a canvas, the way the engine draws.
//
// Pixels are stored as 32-bit words 0xFFRRGGBB, one row after another (the
// byte order of a little-endian machine is then B, G, R, X: the three colour
// bytes of a 24-bit row plus one unused byte). Every operation keeps the
// unused byte at 0xFF, so two pictures with the same colours compare equal.
//
// A Picture is a value: copying it copies the pixels (copy-on-write, so a copy
// is cheap until one side is drawn on) and the canvas state (transparency,
// copy mode, brush, font).
#pragma once

#include "platform/memory/Buffers.h"
#include "platform/pixels/ChangedAreas.h"
#include "platform/pixels/PictureBudget.h"
#include "platform/Win32Types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class MemoryStream;

// Raster operation used when a canvas copies or draws a picture that is not
// transparent.
enum class CopyMode {
    SrcCopy,   // SRCCOPY:   dest = src
    SrcAnd,    // SRCAND:    dest = src AND dest
    SrcPaint,  // SRCPAINT:  dest = src OR dest
    SrcErase,  // SRCERASE:  dest = src AND NOT dest
};

enum class TransparentMode {
    Auto,   // the transparent colour is the bottom-left pixel
    Fixed,  // the transparent colour is transparentColour
};

// Pixel storage (see Buffers.h), counted against the picture memory budget
// (see PictureBudget.h).
using PixelBuffer = std::vector<uint32_t, PictureAllocator<uint32_t>>;

struct Font {
    std::string name;      // CP932 bytes, e.g. "ＭＳ Ｐゴシック"; mapped to an installed Japanese font
    int height = -12;      // > 0: cell height in pixels; < 0: character (em) height in pixels
    Colour colour = clBlack;
};

class Picture {
public:
    Picture();
    Picture(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ <= 0 || h_ <= 0; }

    // Resizes, keeping the pixels of the overlapping top-left area; new
    // pixels are black. A size of 0 in either direction makes it empty.
    // A size whose pixels would pass the picture memory budget is refused:
    // the picture becomes empty, lastPictureFailure() says so, and the
    // result is false.
    bool setSize(int width, int height);

    // BMP loading (1, 4, 8, 16, 24 and 32-bit, RLE included). On any failure
    // the picture becomes empty and the result is false; malformed input
    // never reads out of bounds. `why`, when given, then names the fault in a
    // few English words ("truncated file", "not a BMP file", ...), and
    // lastPictureFailure() gives the size the header promised. A picture
    // whose pixels would pass the picture memory budget is refused before
    // it is decoded. A picture of the same size as the one loaded before
    // reuses its pixel storage.
    bool loadFromFile(const std::string& enginePath, std::string* why = nullptr);  // path as the engine spells it (see Files.h)
    bool loadFromStream(MemoryStream& stream, std::string* why = nullptr);  // from the stream's position to its end
    bool loadFromBytes(const uint8_t* data, size_t size, std::string* why = nullptr);
    // From a source of `size` bytes read piece by piece: `read` fills `dst`
    // with the `n` bytes at `offset` (false when it cannot: the load fails,
    // "cannot read the file"). Uncompressed 24 and 32-bit rows, the layout
    // of backgrounds, are decoded a few rows at a time, so that the file's
    // bytes are never in memory whole; other kinds are read whole. The
    // result is that of loadFromBytes on the same bytes.
    using PieceReader = std::function<bool(uint64_t offset, uint8_t* dst, size_t n)>;
    bool loadFromPieces(uint64_t size, const PieceReader& read, std::string* why = nullptr);

    // PNG output, for screenshots.
    bool savePng(const std::string& hostPath) const;

    // A full copy of another picture (pixels and canvas state).
    void assign(const Picture& other) { *this = other; }

    // Pixel access. scanLine returns row y (0 = top) of width() words.
    // Callers must stay inside 0 <= y < height().
    uint32_t* scanLine(int y);
    const uint32_t* scanLine(int y) const;
    // Bounds-checked single pixels as Windows colours (red in the low byte);
    // pixel() outside the picture returns 0.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour c);

    // Transparency: when `transparent` is set, draw() onto another picture
    // skips every pixel of this picture's transparent colour.
    bool transparent = false;
    TransparentMode transparentMode = TransparentMode::Auto;
    void setTransparentColour(Colour c) { transparentColour_ = c; transparentMode = TransparentMode::Fixed; }
    Colour transparentColour() const;  // Auto: the bottom-left pixel (black when empty)

    // Canvas state of this picture as a drawing target.
    CopyMode copyMode = CopyMode::SrcCopy;
    Colour brushColour = clWhite;
    const Picture* brushPattern = nullptr;  // when set, fills tile it from this picture's (0, 0)
    bool brushClear = false;                // text is drawn without background
    Font font;

    // Drawing onto this picture. Everything is clipped to this picture and to
    // the source; nothing is read or written outside either.
    //
    // draw: src at (x, y). A transparent src skips its transparent colour
    // (copy mode ignored); otherwise pixels are combined with copyMode.
    void draw(int x, int y, const Picture& src);
    // copyRect: the srcRect area of src onto the dst area of this picture,
    // combined with copyMode, stretched (nearest pixel) when sizes differ.
    void copyRect(const Rect& dst, const Picture& src, const Rect& srcRect);
    // fillRect: brushPattern tiled from (0, 0) of this picture, or brushColour.
    void fillRect(const Rect& r);
    // Text in CP932 bytes with `font`, top-left of the text cell at (x, y),
    // without antialiasing. Unless brushClear, the text cell is filled with
    // brushColour first.
    void textOut(int x, int y, const std::string& cp932);
    int textWidth(const std::string& cp932) const;
    int textHeight(const std::string& cp932) const;

    // Shared pixel storage for the hosts' drawing code (not for the engine).
    const PixelBuffer* pixelData() const {
        settle();
        return px_.get();
    }
    // Changes whenever the pixels may have changed (every write access);
    // pictures with the same version have the same pixels. Lets a host see
    // at a glance that nothing was drawn since it last showed a picture.
    uint64_t version() const { return version_; }
    // The areas written since the last call (see ChangedAreas.h): the whole
    // picture when it is new, was resized or was given other pixels.
    std::vector<Rect> takeChangedAreas() { return changes_.take(w_, h_); }

private:
    void touch();   // a new version
    void detach();  // before every write: a new version and unshared pixels
    // The same before a write that covers every pixel without reading them:
    // shared pixels are not copied, the picture takes fresh storage.
    void detachToOverwrite();
    // Records a write of x0 <= x < x1, y0 <= y < y1, or of everything.
    void written(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        changes_.add(x0, y0, x1, y1);
        sinceCopy_.add(x0, y0, x1, y1);
    }
    void allWritten() {
        changes_.all();
        sinceCopy_.all();
    }
    // A plain copy of `source`, of the same size, over the whole picture
    // (`pixels`: the source's first row): writes only what differs,
    // comparing only where the two may differ (see sinceCopy_).
    void copyWhole(const Picture& source, const uint32_t* pixels);
    // Does the drawing kept in cover_, before the pixels are read or written.
    void settle() const;
    // Storage for width x height pixels that the caller overwrites whole:
    // the present storage when it has that size and is not shared, otherwise
    // fresh storage that is not filled. Returns the first row (nullptr and
    // an empty picture for a size of 0 or beyond the limit).
    uint32_t* storageToOverwrite(int width, int height);
    // Whether storage of width x height pixels fits the picture memory
    // budget, this picture's own unshared storage being given back for it.
    bool mayHold(int64_t width, int64_t height) const;

    // A part of a larger picture drawn over the whole of this one (a scroll
    // draws the screen this way on every frame), not done until the pixels
    // are needed: where nobody looks between two frames, as in a headless
    // run, only the last one is done.
    struct Cover {
        std::shared_ptr<PixelBuffer> pixels;  // the larger picture's, shared
        int width = 0;                        // its row length
        int64_t x = 0, y = 0;                 // where this picture's (0, 0) lies in it
    };

    int w_ = 0, h_ = 0;
    mutable std::shared_ptr<PixelBuffer> px_;
    mutable std::shared_ptr<const Cover> cover_;
    uint64_t version_ = 0;
    ChangedAreas changes_;
    // The engine shows its back buffer by drawing all of it on the window's
    // canvas after every change, and comparing the two whole screens each
    // time was the costliest drawing of a run. After a whole copy, the
    // source and this picture hold the same copy number, the one drawn on
    // with copiedOnto_ set; each
    // then records in sinceCopy_ the areas it writes. The next whole copy
    // between the two compares only those areas: elsewhere the pixels are
    // still those of the last copy. A copy of a picture counts as all
    // written (ChangedAreas), so it never skips anything.
    mutable uint64_t copyNumber_ = 0;
    mutable bool copiedOnto_ = false;
    mutable ChangedAreas sinceCopy_;
    Colour transparentColour_ = clBlack;
};

// Colour conversions between the stored word and a Windows colour.
inline uint32_t wordFromColour(Colour c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline Colour colourFromWord(uint32_t w) {
    return ((w >> 16) & 0xFFu) | (w & 0xFF00u) | ((w & 0xFFu) << 16);
}

}  // namespace plat
