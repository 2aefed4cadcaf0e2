// Tchgname: the modal dialog in which the player renames the hero, and
// N1Click, the popup-menu handler that opens it and stores the names.
#pragma once

#include "engine/Script.h"
#include "platform/Window.h"

#include <string>

// The dialog's controls, made once at start-up and reused for every opening.
// The edit boxes come in the order EditName, EditName2, EditName3 (name,
// nickname, reading): the headless replay fills them in that order.
plat::DialogSpec createNameDialog();

// Whether every byte of the CP932 text belongs to a double-byte character.
bool isFullWidth(const std::string& cp932);

// Opens the dialog until a pass stores a name or the player cancels.
void N1Click(Script& e, plat::DialogSpec& dialog);
