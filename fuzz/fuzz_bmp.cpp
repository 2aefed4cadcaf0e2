// BMP loading into a Picture from a stream, and the drawing that follows a
// load: transparent and plain copies onto a screen-sized picture.
#include "platform/Picture.h"
#include "platform/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::MemoryStream stream;
    if (size > 0) stream.write(data, size);
    stream.seek(0);
    plat::Picture picture;
    if (!picture.loadFromStream(stream)) return 0;
    static plat::Picture screen(800, 600);
    screen.copyMode = plat::CopyMode::SrcCopy;
    screen.draw(-3, 5, picture);
    picture.setTransparentColour(plat::clLime);
    picture.transparent = true;
    screen.draw(10, 10, picture);
    if (picture.width() > 0 && picture.height() > 0) picture.pixel(picture.width() - 1, picture.height() - 1);
    return 0;
}
