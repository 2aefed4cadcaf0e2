// The start-up sequence of the main window.
#include "app/MainForm.h"

#include "engine/Operations.h"

bool FormCreate(TForm1& form) {
    Script& e = form.engine;
    bool ok = true;
    if (!checkDisplay(e, form.window, 800, 600)) {
        // Quitting is only posted here: the rest of the function still runs, and the caller learns
        // of the failure from the result.
        e.host.postQuitMessage(0);
        ok = false;
    } else {
        loadArchiveDirectory(e);
        loadTextWindow(e, "textwindow.bmp", 52, 448);
        // The pattern bytes must be in the form's buffer before cutFadePatterns reads them from
        // it.
        loadMemberIntoBuffer(e, "feadpat.dat", form.fadePatternBuffer, sizeof form.fadePatternBuffer);
        cutFadePatterns(e, form.fadePatternBuffer);
        loadMemberPicture(e, "cur.bmp", e.workStream, e.cursorPicture);
        e.cursorUnder.setSize(20, 20);
        // The choice frame's layout (72, 80, 80) is fixed in the menu code;
        // loading the frame needs only its picture.
        loadChoiceFrame(e, "selectwindow.bmp");
        // One rectangle of -1 values serves the three buttons, which stand 24 pixels apart in one
        // row (666, 690, 714).
        const plat::Rect fromPicture{-1, -1, -1, -1};
        makeButton(e, "textwindowFF", "textwindow", 666, 555, 10, "textwindow_b2_on.bmp", "textwindow_b2_off.bmp", fromPicture);
        makeButton(e, "textwindowmenu", "textwindow", 690, 555, 11, "textwindow_b1_on.bmp", "textwindow_b1_off.bmp", fromPicture);
        makeButton(e, "screenmode", "textwindow", 714, 555, 13, "textwindow_b3_on.bmp", "textwindow_b3_off.bmp", fromPicture);
        // startScript later loads the same file under the name MAINSCR and selects that one.
        loadScriptFile(e, "MAINSCRIPT", "bin\\ql5_scr.dat");
    }
    form.window.setImeEnabled(false);
    return ok;
}
