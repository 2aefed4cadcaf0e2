// An engine with its main window and the standard text window (696 x 140 at
// (52, 448), 24 bytes a line), ready to show messages without a game folder:
// for the programs that fuzz or time the message path.
#pragma once

#include "engine/Operations.h"
#include "platform/Host.h"

#include <memory>

namespace mt {

inline std::unique_ptr<Script> messageEngine(plat::Host& host) {
    auto e = std::make_unique<Script>(host);
    plat::Window& window = host.createWindow(plat::WindowKind::Main);
    window.canvas().setSize(800, 600);
    checkDisplay(*e, window, 800, 600);
    e->textWindowX = 52;
    e->textWindowY = 448;
    e->textWindowPicture.setSize(696, 140);
    e->lineLeadBytes = 24;
    e->cursorUnder.setSize(20, 20);
    return e;
}

}  // namespace mt
