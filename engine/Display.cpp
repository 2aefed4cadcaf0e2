// The display check at start-up: back buffer, window size and centring,
// screen metrics, colour depth.
#include "engine/Operations.h"
#include "platform/files/Codepage.h"

#include <cstdio>

bool checkDisplay(Script& e, plat::Window& window, int w, int h) {
    plat::Host& host = e.host;
    e.backBuffer.setSize(w, h);
    e.mainForm = &window;
    e.fullScreenAllowed = true;
    e.screenWidth = host.systemMetric(plat::SM_CXSCREEN);
    e.displayMode.width = e.screenWidth;
    e.screenHeight = host.systemMetric(plat::SM_CYSCREEN);
    e.displayMode.height = e.screenHeight;
    e.fullScreen = false;
    e.trayWnd = 0;  // this desktop has no taskbar window to hide
    e.frameWidth = host.systemMetric(plat::SM_CXDLGFRAME);
    e.menuHeight = host.systemMetric(plat::SM_CYMENU);
    window.setClientSize(w, h);
    // The centring always uses 800 x 600, whatever size was asked for.
    window.setPosition((e.screenWidth - 800) / 2, (e.screenHeight - 600) / 2);
    seedRandom(e, static_cast<uint32_t>(host.calendarSeconds()));
    e.colourDepth = host.colourDepth();
    if (e.colourDepth >= 16) return true;
    std::fprintf(stderr, "morvith: the display shows %d bits per pixel; the game needs 16 or more\n", e.colourDepth);
    static const std::string text = plat::cp932("ハイカラー以上の環境で起動してください（フルカラー推奨）");
    engineMessageBox(e, text, "MESSAGE", plat::MB_OK);
    return false;
}
