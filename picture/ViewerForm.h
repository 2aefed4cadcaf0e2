// TForm2: the picture viewer, a second top-level window beside the game
// screen that shows one picture at its natural size and scrolls when the
// player makes it smaller. Created once at start-up; closing it only hides it.
#pragma once

#include "engine/Script.h"
#include "picture/CanResizeRule.h"
#include "platform/Window.h"

#include <cstdint>
#include <memory>
#include <string>

struct TForm2 {
    ~TForm2();  // the engine and the window forget the form
    Script& engine;
    plat::Window& window;  // its canvas is Img1's picture
    // Img1's client size (its designed size until a picture is shown).
    int32_t img1Width = 405, img1Height = 453;
    bool vBarShown = false, hBarShown = false;
    int32_t scrollBarHeight = 0, scrollBarWidth = 0;
    int32_t borderHeight = 0, borderWidth = 0;
};

// Creates the window (hidden, caption "Form2", white, sizeable), installs
// the handlers and runs FormCreate. The engine's viewerForm points at it
// until it is destroyed.
std::unique_ptr<TForm2> createViewerForm(Script& e);
// Reads the scroll bar metrics and measures the border.
void FormCreate(TForm2& form);
// The close box: the window is hidden, the form stays for the next picture.
void FormClose(TForm2& form);
// The proposed outer size (width, height) becomes the one allowed.
void FormCanResize(TForm2& form, int& width, int& height);

// Shows `picture` with `caption`: the window takes the picture's size and
// appears (not modal); traced as `viewer`.
void showInViewer(TForm2& form, const plat::Picture& picture, const std::string& caption);
// Hides the viewer when it is shown (traced as `viewer-hidden`).
void hideViewer(TForm2& form);
