// The region commands: buttons, script regions, showing, hiding and deleting them.
#include "engine/Operations.h"

// Every handler here hands the engine and its own command number to cmdNotBuilt and returns that
// call's result unchanged. None reads an operand or touches a region row itself, so the number is
// all that tells the commands apart.
bool cmdDefineButton(Script& e) { return cmdNotBuilt(e, 4071); }
bool cmdBindRegionSections(Script& e) { return cmdNotBuilt(e, 4073); }
bool cmdDefineScriptRegion(Script& e) { return cmdNotBuilt(e, 8001); }
bool cmdDeleteRegionsByName(Script& e) { return cmdNotBuilt(e, 8002); }
bool cmdRestoreRegions(Script& e) { return cmdNotBuilt(e, 8004); }
bool cmdRemoveRegionsByName(Script& e) { return cmdNotBuilt(e, 8010); }
bool cmdShowRegions(Script& e) { return cmdNotBuilt(e, 1515); }
bool cmdDisableRegions(Script& e) { return cmdNotBuilt(e, 31651); }
bool cmdHideRegions(Script& e) { return cmdNotBuilt(e, 1404); }
bool cmdDeleteRegions(Script& e) { return cmdNotBuilt(e, 23188); }
