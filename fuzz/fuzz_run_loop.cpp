// The whole program on a headless engine: start-up from the game folder, the
// script (the input, scrambled into bin/ql5_scr.dat) run by the main loop
// with a replay of clicks, keys, waits, menu choices and box answers, within
// bounded virtual time and a token budget. Every command of the command
// table is reached this way, with the pictures of the folder's archive.
#include "app/MainForm.h"
#include "fuzz/FuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::InGameFolder inGameFolder;
    fuzz::writeScriptFile(data, size);
    auto host = fuzz::makeHost();
    try {
        Script e(*host);
        // The windows and the story, as the player's entry makes them.
        runApplication(e);
    } catch (const fuzz::ProgramEnded&) {
    }
    return 0;
}
