// Command 19101: flash, transition to a picture or a colour, scroll.
//
//   19101 1 r g b ms                       flash
//   19101 2 effect name [dir] [dir] args   transition to a picture
//   19101 2 effect r g b args              transition to a colour
//   19101 3 kind start distance            scroll the last picture
//
// The popup menu stays shut for the whole command.
#include "picture/PictureParts.h"

bool cmdScreenEffect(Script& e) {
    using namespace picture;
    closeTextWindow(e);
    // Only the flash needs the screen as it was; a copy held through the
    // other modes would make their first drawing copy the whole back buffer.
    const int32_t mode = readNumber(e);
    setAutoPopup(e, false);
    switch (mode) {
    case 1: {
        const plat::Picture savedScreen = e.backBuffer;
        flash(e, savedScreen);
        break;
    }
    case 2: screenTransition(e); break;
    case 3: effectScroll(e); break;
    default: e.host.traceEvent("effect", {{"mode", mode}}); break;
    }
    e.textWindowCached = false;
    setAutoPopup(e, true);
    return true;
}
