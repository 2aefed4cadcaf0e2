// The engine: one object that holds every table, picture, timer and buffer
// of the player. VexoSystem holds what the screen needs; Script adds the
// interpreter's state. Each subsystem folder owns the operations on its part
// of this state (engine/Operations.h lists them); the classes stay plain
// holders.
#pragma once

#include "engine/GameHooks.h"
#include "engine/Records.h"
#include "platform/Host.h"
#include "platform/pixels/Picture.h"
#include "platform/files/Streams.h"
#include "platform/Window.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

struct TForm2;  // the picture viewer (picture/ViewerForm.h)

class VexoSystem {
public:
    // The pointer tracking step: which region lies under (x, y); (-1, -1)
    // means no pointer.
    virtual void OnPointer(int32_t x, int32_t y) = 0;

    plat::Host& host;

    // ---- display and presentation -----------------------------------
    plat::DevMode displayMode{};
    plat::DevMode savedDisplayMode{};
    plat::FormStyle savedFormStyle = plat::FormStyle::Normal;
    plat::BorderStyle savedBorderStyle = plat::BorderStyle::Dialog;
    uintptr_t trayWnd = 0;  // no taskbar window on this desktop: the taskbar calls do nothing
    plat::Window* mainForm = nullptr;
    plat::Picture backBuffer;
    int32_t screenWidth = 0, screenHeight = 0;
    int32_t colourDepth = 0;
    int32_t frameWidth = 0, menuHeight = 0;
    bool fullScreen = false;
    bool fullScreenFailed = false;
    bool fullScreenAllowed = false;

    // ---- timers, pointer and input --------------------------------------
    std::unique_ptr<plat::Timer> pointerTimer;
    std::unique_ptr<plat::Timer> blinkTimer;
    int32_t pointerX = 0, pointerY = 0;
    ExeRgndata hoverRegion;
    std::string hoverName = "0";
    uint8_t inputMode = 0, prevInputMode = 0;
    bool mainLoopActive = true;

    // ---- resource archive ---------------------------------------------
    plat::FileStream archiveStream;
    bool archiveOpened = false;  // the constructor could open "bin\ql5_arc.dat"
    std::array<arcpack, 600> arcTable;
    plat::MemoryStream workStream;

    // Names of pictures already reported as undecodable (each is told once).
    std::set<std::string> badPicturesReported;
    // Archive members already reported as lying outside the file.
    std::set<std::string> damagedMembersReported;

    // ---- text window and click-wait indicator ------------------------
    plat::Picture textWindowPicture, textWindowComposite, textWindowUnder;
    plat::Picture textWindowCanvas;
    int32_t textWindowX = 0, textWindowY = 0;
    int32_t lineLeadBytes = 0;
    int32_t lineWidthLimit = 632;
    int32_t textHeightLimit = 72;
    bool textWindowShown = false;
    bool textWindowCached = false;
    int32_t waitMs = 1000;
    int32_t timeScale = 1;
    plat::Picture cursorPicture;
    plat::Picture cursorUnder;
    bool cursorPhase = false;
    int32_t cursorX = 0, cursorY = 0;

    // ---- other pictures -------------------------------------------------
    std::array<plat::Picture, 8> fadePatterns;
    plat::Picture patternBrush;
    plat::Picture effectPicture;
    plat::Picture choicePicture;
    std::array<SeqSlot, 5> seqSlots;
    std::array<SeqSlot*, 6> seqList{};  // up to five slot references, null-terminated

    // ---- regions ----------------------------------------------------------
    std::array<rgnpack, 70> rgnTable;

    // ---- player names (CP932) ---------------------------------------------
    std::string playerName, playerNick, playerReading;

    // ---- windows owned by the application ----------------------------------
    // The name dialog and the picture viewer; set by the application when it
    // creates them (null in tests that run without them).
    plat::DialogSpec* nameDialog = nullptr;
    TForm2* viewerForm = nullptr;

protected:
    explicit VexoSystem(plat::Host& host);
    ~VexoSystem();  // not virtual: the one instance is always destroyed as a Script
};

using InputStep = bool (*)(Script&);

class Script final : public VexoSystem {
public:
    explicit Script(plat::Host& host);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

    void OnPointer(int32_t x, int32_t y) override;  // region/PointerTracking.cpp

    std::array<ScHead, 10> headTable;
    std::array<ScIndex, 100> sectionTable;
    std::array<ScHensuu, 50> variableTable;
    ExeScr execState;
    // The opcode of the command running now (0 before the first), for
    // messages about what a command was refused.
    int32_t command = 0;
    char token[300] = {};
    plat::MemoryStream scriptLoadStream;
    char argText[5][50] = {};
    int32_t argValue[4] = {};
    char condText[500] = {};
    char condSlots[10][100] = {};
    char exprText[100] = {};
    int32_t exprValue = 0;
    int32_t exprPos = 0;
    uint8_t exprKind = 0;
    InputStep inputStep = nullptr;  // installed by setInputMode; returns whether it took a message

    // The shared random generator (the run-time library's rand/srand).
    uint32_t randomState = 1;

    // Whoever watches the game from outside (engine/GameHooks.h); empty
    // unless the player layer is in use.
    GameHooks hooks;
};

// The one engine of the process. Module initialisation builds it on the first
// call only; the matching last finalisation destroys it.
Script* initEngineModule(plat::Host& host);
void finalizeEngineModule();
Script* engineInstance();
