// BMP loading into a Picture from a stream and piece by piece, and the drawing that follows a
// load: transparent and plain copies onto a screen-sized picture.
#include "platform/pixels/Picture.h"
#include "platform/files/Streams.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::MemoryStream stream;
    if (size > 0) stream.write(data, size);
    stream.seek(0);
    // Piece by piece, as pictures are read from files: reads outside the
    // bytes would be faults, and the result must be that of the whole load.
    plat::Picture pieces;
    const bool piecesLoaded = pieces.loadFromPieces(size, [&](uint64_t offset, uint8_t* dst, size_t n) {
        if (offset > size || n > size - offset) __builtin_trap();
        if (n > 0) std::memcpy(dst, data + offset, n);
        return true;
    });
    plat::Picture picture;
    const bool loaded = picture.loadFromStream(stream);
    if (loaded != piecesLoaded || pieces.width() != picture.width() || pieces.height() != picture.height()) __builtin_trap();
    if (!loaded) return 0;
    static plat::Picture screen(800, 600);
    screen.copyMode = plat::CopyMode::SrcCopy;
    screen.draw(-3, 5, picture);
    picture.setTransparentColour(plat::clLime);
    picture.transparent = true;
    screen.draw(10, 10, picture);
    if (picture.width() > 0 && picture.height() > 0) picture.pixel(picture.width() - 1, picture.height() - 1);
    return 0;
}
