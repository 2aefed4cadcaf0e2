// A throw-away game folder for end-to-end tests, made with the project's own
// tools: the script through `morvith-tool compile`, the archive through
// `morvith-tool pack`.
//
//   mt::GameFolder game;
//   game.writeGame("Hello\n", {{"bg.bmp", mt::makeSolidBmp(800, 600, 0x102030)}});
//   mt::HeadlessRun run = mt::runHeadless(game, "click 100 100\n");
#pragma once

#include "tests/support/Bmp.h"

#include <filesystem>
#include <map>
#include <string>

namespace mt {

using Members = std::map<std::string, Bytes>;  // member name (UTF-8) -> plain bytes

class GameFolder {
public:
    GameFolder();
    // Removes the whole folder, unless the environment sets
    // MORVITH_KEEP_TEST_DIRS (then it says where it is).
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // The game folder (what `morvith --game` gets).
    const std::filesystem::path& path() const { return game_; }
    // A private folder beside it for replays, traces and shots.
    std::filesystem::path newRunFolder();
    std::filesystem::path file(const std::string& relative) const { return game_ / relative; }

    // bin/ql5_scr.dat compiled from UTF-8 source. A refusal by the tool is a
    // test failure (and false).
    bool writeScript(const std::string& utf8Source);
    // bin/ql5_arc.dat holding exactly these members. A refusal is a test
    // failure (and false).
    bool writeArchive(const Members& members);
    // bin/ql5_arc.dat with the members of standardInterface() and `extra`
    // (an extra member replaces a standard one of the same name).
    bool writeGameArchive(const Members& extra = {});
    // A game that starts: writeGameArchive(extra) and writeScript(script).
    bool writeGame(const std::string& utf8Script, const Members& extra = {});

    // CGDATA/<name>: a loose file, plain bytes.
    void writeLoose(const std::string& name, const Bytes& bytes);
    // bin/<name>: raw bytes (for broken archives and scripts).
    void writeBin(const std::string& name, const Bytes& bytes);
    // Any file under the game folder; folders are made as needed.
    void writeFile(const std::string& relative, const Bytes& bytes);

private:
    std::filesystem::path root_;
    std::filesystem::path game_;
    int runs_ = 0;
};

}  // namespace mt
