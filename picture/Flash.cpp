// Mode 1 of the screen effects: the whole screen in one colour for a while,
// then the screen as it was (without the text window).
#include "picture/PictureParts.h"

namespace picture {

void flash(Script& e, const plat::Picture& savedScreen) {
    const int32_t r = readNumber(e), g = readNumber(e), b = readNumber(e);
    const int32_t ms = readNumber(e);
    const plat::Colour colour = colourFromNumbers(r, g, b);
    e.host.traceEvent("effect", {{"mode", 1}, {"colour", colourText(colour)}, {"ms", ms}});

    const plat::Colour brush = e.backBuffer.brushColour;
    e.backBuffer.brushColour = colour;
    e.backBuffer.fillRect({0, 0, kScreenW, kScreenH});
    present(e);
    e.host.busyWait(scaledWait(e, ms));
    e.backBuffer.brushColour = brush;
    drawAt(e.backBuffer, savedScreen, 0, 0);
    present(e);
    e.host.flush();
}

}  // namespace picture
