// The command table: every opcode the script language knows, and who runs it.
#include "script/Interpreter.h"

#include <algorithm>

namespace {

using Handler = bool (*)(Script&);

struct Command {
    int32_t opcode;
    Handler run;
};

// Sorted by opcode. Each handler reads its own arguments and returns whether
// the run loop goes on.
constexpr Command kCommands[] = {
    {411, cmdReturn},                // return
    {412, cmdReturn},                // return (same as 411)
    {414, cmdCall},                  // call a section
    {550, cmdClearInputMode},        // input mode 0, stop
    {984, cmdMessage},               // message text (the token itself), stop
    {988, cmdMessageGoOn},           // message text (next token), go on
    {1404, cmdHideRegions},          // hide regions
    {1470, cmdCloseTextWindow},      // close the text window
    {1515, cmdShowRegions},          // show regions
    {1990, cmdForgetTextWindow},     // rebuild the text window's backdrop next time
    {2315, cmdShowBackground},       // background with a transition
    {2630, cmdForbidFullScreen},     // full screen not allowed (left if active)
    {2633, cmdAllowFullScreen},      // full screen allowed
    {2841, cmdChoicesClosing},       // choice menu, optionally closing the text window
    {2842, cmdChoices},              // choice menu
    {3230, cmdEndProcess},           // end the process, status 0
    {3333, cmdHold},                 // stop that a click does not resume
    {4071, cmdDefineButton},         // define a picture button
    {4073, cmdBindRegionSections},   // bind sections to regions
    {4451, cmdShowPicture},          // open a picture in the viewer
    {5689, cmdHideViewer},           // hide the viewer
    {6542, cmdSequence},             // sprite sequence
    {6990, cmdSetPlayerName},        // player name
    {6991, cmdSetPlayerNick},        // player nickname
    {7115, cmdJump},                 // jump to a section
    {8001, cmdDefineScriptRegion},   // define a script region
    {8002, cmdDeleteRegionsByName},  // delete regions by name
    {8004, cmdRestoreRegions},       // restore regions' saved background
    {8010, cmdRemoveRegionsByName},  // remove regions by name
    {9114, cmdWait},                 // wait, pumping messages
    {19101, cmdScreenEffect},        // screen effect
    {21470, cmdStop},                // stop
    {23188, cmdDeleteRegions},       // delete regions
    {31651, cmdDisableRegions},      // disable regions
    {50001, cmdDefineVariable},      // define a variable
    {50002, cmdFreeVariable},        // free a variable
    {50014, cmdSetVariableText},     // set a variable's text
    {50032, cmdRandomVariable},      // random number into a variable
    {50080, cmdIf},                  // if
    {50083, cmdSkipElse},            // else: skip the block
    {51100, cmdCalculate},           // calculate
};

static_assert(std::is_sorted(std::begin(kCommands), std::end(kCommands),
                             [](const Command& a, const Command& b) { return a.opcode < b.opcode; }));

}  // namespace

bool dispatchCommand(Script& e, int32_t opcode) {
    const auto it = std::lower_bound(std::begin(kCommands), std::end(kCommands), opcode,
                                     [](const Command& c, int32_t op) { return c.opcode < op; });
    // Opcodes the table does not know do nothing.
    if (it == std::end(kCommands) || it->opcode != opcode) return true;
    e.command = opcode;
    return it->run(e);
}

