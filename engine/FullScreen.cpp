// Switching between the centred window and 800 x 600 full screen.
#include "engine/Operations.h"

#include <vector>

namespace {

// The window takes its full-screen form once the display change succeeded.
void finishFullScreen(Script& e) {
    plat::Window& form = *e.mainForm;
    // Both styles are read before the setters below replace them, since leaveFullScreen puts these
    // saved values back.
    e.savedFormStyle = form.formStyle();
    e.savedBorderStyle = form.borderStyle();
    form.setFormStyle(plat::FormStyle::StayOnTop);
    form.setBorderStyle(plat::BorderStyle::None);
    form.setPosition(0, 0);
    e.fullScreen = true;
    e.fullScreenFailed = false;
    // A headless run shows no display: the trace is where the switch is seen.
    e.host.traceEvent("fullscreen", {{"on", true}});
}

// The outcome is left in the two flags, as enterFullScreen returns nothing; the window's style and
// place stay untouched.
void failFullScreen(Script& e) {
    e.fullScreen = false;
    e.fullScreenFailed = true;
}

}  // namespace

// Needs checkDisplay first, which sets mainForm and fullScreenAllowed. A call while already in
// full screen returns at once, so the saved desktop mode is not overwritten by the full-screen
// one.
void enterFullScreen(Script& e, int w, int h) {
    if (e.fullScreen || !e.fullScreenAllowed || !e.mainForm) return;
    plat::DisplaySettings& display = e.host.displaySettings();
    display.enumSettings(plat::ENUM_CURRENT_SETTINGS, e.displayMode);
    e.savedDisplayMode = e.displayMode;
    e.displayMode.width = w;
    e.displayMode.height = h;
    // A separate copy, so the frequencies tried below do not alter e.displayMode.
    plat::DevMode request = e.displayMode;

    switch (display.platformId()) {
    case plat::VER_PLATFORM_WIN32_NT: {
        if (display.change(request, plat::CDS_FULLSCREEN) == plat::DISP_CHANGE_SUCCESSFUL) {
            finishFullScreen(e);
            return;
        }
        // The request with the current frequency was refused, so the frequencies listed for this
        // exact size and colour depth are gathered, 50 at most.
        std::vector<int> frequencies;
        plat::DevMode mode;
        for (int index = 0; display.enumSettings(index, mode); ++index) {
            if (mode.width == w && mode.height == h && mode.bitsPerPixel == e.colourDepth && frequencies.size() < 50)
                frequencies.push_back(mode.frequency);
        }
        // The last listed goes first: 60, 72, 85 are tried as 85, 72, 60, until one is accepted.
        for (auto it = frequencies.rbegin(); it != frequencies.rend(); ++it) {
            request.frequency = *it;
            if (display.change(request, plat::CDS_FULLSCREEN) == plat::DISP_CHANGE_SUCCESSFUL) {
                finishFullScreen(e);
                return;
            }
            failFullScreen(e);
        }
        failFullScreen(e);
        return;
    }
    case plat::VER_PLATFORM_WIN32_WINDOWS:
        if (display.change(request, plat::CDS_FULLSCREEN) == plat::DISP_CHANGE_SUCCESSFUL)
            finishFullScreen(e);
        else
            failFullScreen(e);
        return;
    default:
        failFullScreen(e);
        return;
    }
}

void leaveFullScreen(Script& e) {
    e.host.displaySettings().change(e.savedDisplayMode, plat::CDS_UPDATEREGISTRY);
    if (e.mainForm) {
        plat::Window& form = *e.mainForm;
        form.setFormStyle(e.savedFormStyle);
        form.setBorderStyle(e.savedBorderStyle);
        form.setClientSize(800, 600);
        // Centred by the saved desktop size, not the full-screen one: 1024 x 768 gives (112, 84).
        form.setPosition((e.savedDisplayMode.width - 800) / 2, (e.savedDisplayMode.height - 600) / 2);
    }
    e.fullScreen = false;
    // The taskbar would be shown again here; trayWnd is null on this desktop.
    e.fullScreen = false;
    e.fullScreenFailed = false;
    e.host.traceEvent("fullscreen", {{"on", false}});
}

void toggleFullScreen(Script& e) {
    // A failed switch leaves fullScreen false, so the next toggle tries to enter again.
    if (e.fullScreen)
        leaveFullScreen(e);
    else
        enterFullScreen(e, 800, 600);
}
