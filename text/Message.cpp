// Showing one message in the text window.
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "text/MessageParts.h"

void displayMessage(Script& e, const std::string& text) {
    e.textWindowShown = true;

    const std::string shown = fillPlaceholders(text, e.playerName, e.playerNick, e.playerReading);
    e.host.traceEvent("message", {{"text", plat::cp932ToUtf8(shown)}});

    // Built once per background: further messages reuse the saved backdrop.
    if (!e.textWindowCached) buildTextWindowComposite(e);

    // Only the pixels are copied: the canvas keeps its font and clear brush.
    plat::Picture& canvas = e.textWindowCanvas;
    canvas.setSize(e.textWindowComposite.width(), e.textWindowComposite.height());
    canvas.copyMode = plat::CopyMode::SrcCopy;
    canvas.draw(0, 0, e.textWindowComposite);

    layoutMessage(e, shown);

    // The composite already holds the background: an opaque copy.
    const plat::CopyMode mode = e.backBuffer.copyMode;
    e.backBuffer.copyMode = plat::CopyMode::SrcCopy;
    e.backBuffer.draw(e.textWindowX, e.textWindowY, canvas);
    e.backBuffer.copyMode = mode;
    if (e.mainForm) {
        plat::Picture& screen = e.mainForm->canvas();
        const plat::CopyMode screenMode = screen.copyMode;
        screen.copyMode = plat::CopyMode::SrcCopy;
        screen.draw(0, 0, e.backBuffer);
        screen.copyMode = screenMode;
    }

    e.cursorPhase = true;
    e.blinkTimer->setEnabled(true);

    showRegionGroup(e, "textwindow");
    if (e.hooks.messageShown) e.hooks.messageShown(e, shown);
}
