// Copying the back buffer to the main window.
#include "engine/Operations.h"

void present(Script& e) {
    // In full screen the taskbar would be hidden again here; trayWnd is null
    // on this desktop, so there is nothing to hide.
    if (!e.mainForm) return;
    plat::Picture& screen = e.mainForm->canvas();
    const plat::CopyMode mode = screen.copyMode;
    screen.copyMode = plat::CopyMode::SrcCopy;
    screen.draw(0, 0, e.backBuffer);
    screen.copyMode = mode;
}
