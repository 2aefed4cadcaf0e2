// Commands 6990 and 6991: the script sets the hero's name or nickname. The
// text is taken as it stands: no full-width check, no placeholder guard.
#include "engine/Operations.h"

#include <cstring>

namespace {

void setEditText(Script& e, const char* control, const std::string& text) {
    if (!e.nameDialog) return;
    if (plat::DialogControl* edit = e.nameDialog->find(control)) edit->text = text;
}

}  // namespace

bool cmdSetPlayerName(Script& e) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    e.playerName.assign(e.token, strnlen(e.token, sizeof e.token));
    setEditText(e, "EditName", e.playerName);
    return true;
}

bool cmdSetPlayerNick(Script& e) {
    e.execState.scriptPos = readToken(e, e.token, e.execState.scriptPos, 0, true);
    e.playerNick.assign(e.token, strnlen(e.token, sizeof e.token));
    setEditText(e, "EditName2", e.playerNick);
    return true;
}
