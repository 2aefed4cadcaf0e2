// What the text window's buttons do when clicked.
#include "region/Actions.h"

#include "engine/Operations.h"
#include "platform/files/Codepage.h"

void hideTextWindowAction(Script& e) {
    closeTextWindow(e);
    // Back to just before the last token read: after a message that is the
    // message itself, so the next click shows it again.
    e.execState.scriptPos = e.execState.prevScriptPos;
}

void backToTitle(Script& e) {
    e.pointerTimer->setEnabled(false);
    const int answer = engineMessageBox(e, plat::cp932("タイトル画面に戻ります?"), "Message",
                                        plat::MB_ICONQUESTION | plat::MB_YESNO);
    e.pointerTimer->setEnabled(true);
    if (answer != plat::IDYES) return;

    closeTextWindow(e);
    e.hoverRegion.hoverValid = false;
    clearReturnStack(e);
    // The last section named "BREAKID" is the title; without one the story
    // goes on from where it is.
    for (const ScIndex& section : e.sectionTable) {
        if (section.sectionName == "BREAKID") {
            e.execState.curHead = section.headName;
            e.execState.scriptPos = section.textPos;
        }
    }
    if (e.hooks.playerWaitEnded) e.hooks.playerWaitEnded(e);
    runScript(e);
}

EngineAction actionForCode(int code) {
    switch (code) {
    case 10: return hideTextWindowAction;
    case 11: return backToTitle;
    case 13: return toggleFullScreen;
    // Code 15 needs the file name a button definition carries (4071 stores
    // it with the action); a button made without one has no action.
    default: return nullptr;
    }
}
