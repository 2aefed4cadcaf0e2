// Construction and destruction of the one engine, and the module counter
// that guards them.
#include "engine/Operations.h"
#include "engine/Script.h"
#include "platform/files/Codepage.h"

#include <cstring>

VexoSystem::VexoSystem(plat::Host& h) : host(h) {
    // Tables, texts and pictures start empty by their member initialisers.
    waitMs = 1000;
    timeScale = 1;
    textWindowCached = false;
    inputMode = 0;

    archiveOpened = archiveStream.open("bin\\ql5_arc.dat");

    // Neither timer can fire before some loop takes messages.
    blinkTimer = std::make_unique<plat::Timer>(host, 500, false, [this] { cursorBlink(static_cast<Script&>(*this)); });
    pointerTimer = std::make_unique<plat::Timer>(host, 50, true, [this] { pointerStep(static_cast<Script&>(*this)); });
    // A waiting game with a still pointer sleeps instead of waking 20 times a second.
    pointerTimer->setQuiet([this] { return pointerStepIsQuiet(static_cast<Script&>(*this)); });

    mainLoopActive = true;
    fullScreenFailed = false;
    textWindowShown = false;

    playerReading = plat::cp932("ゆきと");
    playerName = plat::cp932("雪斗");
    playerNick = plat::cp932("ユキ");
    // hoverName starts as "0" by its member initialiser.

    textWindowCanvas.brushClear = true;
    textWindowCanvas.font.name = plat::cp932("ＭＳ Ｐゴシック");
    textWindowCanvas.font.height = 22;
    textWindowCanvas.font.colour = plat::clWhite;

    lineWidthLimit = 632;
    textHeightLimit = 72;
}

VexoSystem::~VexoSystem() {
    if (pointerTimer) pointerTimer->setEnabled(false);
    if (blinkTimer) blinkTimer->setEnabled(false);
    archiveStream.close();
}

Script::Script(plat::Host& h) : VexoSystem(h) {
    execState = ExeScr{};
    std::memset(condSlots, 0, sizeof condSlots);
    hoverRegion.hoverValid = false;
    for (auto& head : headTable) head = ScHead{};
    for (auto& section : sectionTable) section = ScIndex{};
    for (auto& variable : variableTable) variable = ScHensuu{};
}

Script::~Script() = default;

namespace {
int moduleCount = 0;
Script* theEngine = nullptr;
}  // namespace

Script* initEngineModule(plat::Host& host) {
    if (moduleCount++ == 0) theEngine = new Script(host);
    return theEngine;
}

void finalizeEngineModule() {
    if (moduleCount == 0) return;
    if (--moduleCount == 0) {
        delete theEngine;
        theEngine = nullptr;
    }
}

Script* engineInstance() { return theEngine; }
