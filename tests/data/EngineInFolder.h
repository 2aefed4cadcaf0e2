// An engine built inside a throw-away game folder, with a host that records
// message boxes instead of answering them from a replay.
#pragma once

#include "engine/Operations.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/GameFolder.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mt {

class RecordingHost : public plat::HeadlessHost {
public:
    RecordingHost() : HeadlessHost(plat::HeadlessOptions{}) {}

    struct Box {
        std::string text, caption;  // CP932
        unsigned flags = 0;
        bool pointerTimerOn = false;  // the pointer timer while the box was open
    };
    std::vector<Box> boxes;
    plat::Timer* pointerTimer = nullptr;

    int messageBox(plat::WindowId, const std::string& text, const std::string& caption, unsigned flags) override {
        boxes.push_back({text, caption, flags, pointerTimer && pointerTimer->enabled()});
        return plat::IDOK;
    }
};

// The engine runs in the game folder, as the player does: its paths are
// relative to the current directory.
class EngineInFolder : public ::testing::Test {
protected:
    GameFolder game;
    RecordingHost host;
    std::unique_ptr<Script> engine;

    void TearDown() override {
        engine.reset();
        here_.back();
    }

    // Builds the engine in the game folder and reads the archive directory.
    Script& start() {
        enterGame();
        engine = std::make_unique<Script>(host);
        host.pointerTimer = engine->pointerTimer.get();
        loadArchiveDirectory(*engine);
        return *engine;
    }

    // Whether a quit request is waiting in the queue.
    bool quitPosted() {
        plat::Msg m;
        while (host.peekMessage(m, 0, 0, 0, plat::PM_REMOVE)) {
            if (m.message == plat::WM_QUIT) return true;
        }
        return false;
    }

    // The game folder becomes the current one until the test ends.
    void enterGame() { here_.enter(game.path()); }

private:
    CurrentFolder here_;
};

// The scramble transform written out here, independently of the program's.
inline std::vector<uint8_t> scrambleBlock(std::vector<uint8_t> b) {
    for (size_t k = 0; k + 1 < b.size(); k += 2) std::swap(b[k], b[k + 1]);
    for (uint8_t& c : b) c = static_cast<uint8_t>(~c);
    return b;
}

template <class Bytes>
std::string bytesText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

}  // namespace mt
