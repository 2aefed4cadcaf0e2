// TForm1: the main window (the game screen) with its popup menu and the
// start-up sequence.
#pragma once

#include "app/StartPoint.h"

#include "engine/Script.h"
#include "platform/Host.h"
#include "platform/Window.h"

#include <cstdint>
#include <memory>

struct TForm1 {
    Script& engine;
    plat::Window& window;
    std::unique_ptr<plat::Timer> Timer2;  // 50 ms, disabled; its tick does nothing
    uintptr_t trayWnd = 0;                // no taskbar window on this desktop
    uint8_t fadePatternBuffer[128] = {};
    plat::DialogSpec* nameDialog = nullptr;  // the name dialog, once created
};

// The constructor's hooks (activation, deactivation), the popup menu and the
// window's handlers.
std::unique_ptr<TForm1> createMainForm(Script& e);
// The start-up sequence; false when the program is to end (display check failed).
bool FormCreate(TForm1& form);
void FormPaint(TForm1& form);
void FormActivate(TForm1& form);
void FormDeactivate(TForm1& form);
void PopupMenu1Popup(TForm1& form);
void FULLSCREEN1Click(TForm1& form);
void Exit1Click(TForm1& form);

// Runs the story: loads and selects the script, runs it, then owns the
// thread as the main loop until the player confirms the exit.
// `start` moves the story to a section with variables set; a `watchSource`
// is recompiled and the story restarted in its section whenever it changes.
void startScript(Script& e, const StartPoint& start = {}, const std::string& watchSource = {});

// The windows (main window, viewer, name dialog), the start-up sequence and,
// unless start-up asked the program to end, the story. Returns the exit
// status: that of the quit request start-up made, else 0.
int runApplication(Script& e, const StartPoint& start = {}, const std::string& watchSource = {});

// Menu item indices of PopupMenu1.
enum { FULLSCREEN1 = 0, N1 = 1, Exit1 = 2 };
