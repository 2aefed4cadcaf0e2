// Placeholders until the text window is written.
#include "engine/Operations.h"

// These bodies ignore their arguments. Of the commands, cmdMessage alone returns false; the others
// return true without reading a token, so the script position stays put.
void loadTextWindow(Script&, const std::string&, int, int) {}
void displayMessage(Script&, const std::string&) {}
void closeTextWindow(Script&) {}
void cursorBlink(Script&) {}
void loadChoiceFrame(Script&, const std::string&) {}
bool cmdMessage(Script&) { return false; }
bool cmdMessageGoOn(Script&) { return true; }
bool cmdCloseTextWindow(Script&) { return true; }
bool cmdSetPlayerName(Script&) { return true; }
bool cmdSetPlayerNick(Script&) { return true; }
