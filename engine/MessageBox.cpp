// Message boxes owned by the main window.
#include "engine/Operations.h"

int engineMessageBox(Script& e, const std::string& text, const std::string& caption, unsigned flags) {
    const plat::WindowId owner = e.mainForm ? e.mainForm->id() : plat::kNoWindow;
    return e.host.messageBox(owner, text, caption, flags);
}
