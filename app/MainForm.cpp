// The main window's construction, handlers and popup menu.
#include "app/MainForm.h"

#include "engine/Operations.h"
#include "platform/files/Codepage.h"

namespace {

void deactivatePointer(Script& e) {
    e.pointerTimer->setEnabled(false);
    e.pointerX = -1;
    e.pointerY = -1;
    e.OnPointer(-1, -1);
}

void installActivationHooks(Script& e) {
    e.host.appActivate = [&e] { e.pointerTimer->setEnabled(true); };
    e.host.appDeactivate = [&e] { deactivatePointer(e); };
}

}  // namespace

std::unique_ptr<TForm1> createMainForm(Script& e) {
    plat::Host& host = e.host;
    plat::Window& window = host.createWindow(plat::WindowKind::Main);
    auto form = std::unique_ptr<TForm1>(new TForm1{e, window, nullptr});
    TForm1* f = form.get();

    window.setPosition(216, 141);
    window.setClientSize(800, 600);
    window.setBorderStyle(plat::BorderStyle::Dialog);
    window.setCaption("Quenlo Morvith");
    window.canvas().setSize(800, 600);  // black
    window.canvas().font.name = plat::cp932("ＭＳ Ｐゴシック");
    window.canvas().font.height = -12;

    window.onPaint = [f] { FormPaint(*f); };
    window.onActivate = [f] { FormActivate(*f); };
    window.onDeactivate = [f] { FormDeactivate(*f); };
    window.onClose = [&host] { host.postQuitMessage(0); };

    plat::PopupMenu& menu = window.menu;
    menu.items.resize(3);
    menu.items[FULLSCREEN1].caption = plat::cp932("フルスクリーン表示(&F)");
    menu.items[FULLSCREEN1].replayName = "fullscreen";
    menu.items[FULLSCREEN1].onClick = [f] { FULLSCREEN1Click(*f); };
    menu.items[N1].caption = plat::cp932("名前変更(&C)");
    menu.items[N1].replayName = "rename";
    menu.items[Exit1].caption = plat::cp932("終了(&Q)");
    menu.items[Exit1].replayName = "quit";
    menu.items[Exit1].onClick = [f] { Exit1Click(*f); };
    menu.onPopup = [f] { PopupMenu1Popup(*f); };

    form->Timer2 = std::make_unique<plat::Timer>(host, 50, false, [] {});

    // The application's activate and deactivate hooks.
    installActivationHooks(e);
    return form;
}

void FormPaint(TForm1& form) { present(form.engine); }

void FormActivate(TForm1& form) {
    form.engine.pointerTimer->setEnabled(true);
    // Deactivation forgot what lay under the pointer. A click is what
    // activates the window most often, and it must act on the button under
    // it, not wait for the first timer step 50 ms later.
    pointerStep(form.engine);
}

void FormDeactivate(TForm1& form) { deactivatePointer(form.engine); }

void PopupMenu1Popup(TForm1& form) {
    Script& e = form.engine;
    plat::MenuItem& item = form.window.menu.items[FULLSCREEN1];
    if (e.fullScreenAllowed) {
        item.enabled = true;
    } else {
        item.enabled = false;
        item.checked = false;
    }
    item.checked = e.fullScreen;
}

void FULLSCREEN1Click(TForm1& form) {
    Script& e = form.engine;
    plat::MenuItem& item = form.window.menu.items[FULLSCREEN1];
    if (item.checked) {
        leaveFullScreen(e);
        item.checked = false;
        return;
    }
    toggleFullScreen(e);
    if (e.fullScreenFailed) return;
    item.checked = true;
    // The taskbar would be moved to the bottom and hidden here; this desktop
    // has no taskbar window (trayWnd is null).
    present(e);
}

void Exit1Click(TForm1& form) { form.engine.host.postQuitMessage(0); }
