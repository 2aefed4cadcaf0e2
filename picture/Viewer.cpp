// The picture viewer: commands 4451 and 5689 and button action 15.
#include "engine/Operations.h"

bool cmdShowPicture(Script& e) { return cmdNotBuilt(e, 4451); }
bool cmdHideViewer(Script& e) { return cmdNotBuilt(e, 5689); }
void openViewerAction(Script&) {}
