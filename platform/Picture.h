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

#include "platform/Win32Types.h"

#include <cstdint>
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
    void setSize(int width, int height);

    // BMP loading (1, 4, 8, 16, 24 and 32-bit, RLE included as far as the
    // decoder takes them). On any failure the picture becomes empty and the
    // result is false; malformed input never reads out of bounds.
    bool loadFromFile(const std::string& enginePath);  // path as the engine spells it (see Files.h)
    bool loadFromStream(MemoryStream& stream);         // from the stream's current position to its end
    bool loadFromBytes(const uint8_t* data, size_t size);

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
    const std::vector<uint32_t>* pixelData() const { return px_.get(); }

private:
    void detach();

    int w_ = 0, h_ = 0;
    std::shared_ptr<std::vector<uint32_t>> px_;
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
