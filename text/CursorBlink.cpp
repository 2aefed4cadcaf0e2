// The click-wait indicator's blink, every 500 ms while a message waits.
//
// The indicator lives only on the window: the next copy of the back buffer
// to the window removes it.
#include "engine/Operations.h"

void cursorBlink(Script& e) {
    if (!e.mainForm) {
        e.cursorPhase = !e.cursorPhase;
        return;
    }
    plat::Picture& screen = e.mainForm->canvas();
    if (e.cursorPhase) {
        e.cursorUnder.copyMode = plat::CopyMode::SrcCopy;
        e.cursorUnder.copyRect({0, 0, 20, 20}, e.backBuffer, {e.cursorX, e.cursorY, e.cursorX + 20, e.cursorY + 20});
        // OR onto the screen: the black parts of the picture leave it as it is.
        plat::Picture indicator = e.cursorPicture;
        indicator.transparent = false;
        screen.copyMode = plat::CopyMode::SrcPaint;
        screen.draw(e.cursorX, e.cursorY, indicator);
        screen.copyMode = plat::CopyMode::SrcCopy;
        e.cursorPhase = false;
    } else {
        e.cursorPhase = true;
        plat::Picture under = e.cursorUnder;
        under.transparent = false;
        screen.copyMode = plat::CopyMode::SrcCopy;
        screen.draw(e.cursorX, e.cursorY, under);
    }
}
