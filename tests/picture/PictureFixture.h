// An engine with its main window on a headless host that looks at the screen
// at every wait of a transition, in a throw-away folder that holds the
// pictures as loose files; for the tests of transitions and scrolls.
#pragma once

#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/Replay.h"
#include "tests/support/Bmp.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptText.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TraceFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace picturetest {

namespace fs = std::filesystem;

// Busy waits and sleeps are reported before the clock moves on.
class WaitHost : public mt::RecordingHost {
public:
    explicit WaitHost(const plat::HeadlessOptions& options) : mt::RecordingHost(options) {}
    std::function<void(uint32_t ms)> onWait;
    std::vector<uint32_t> waits;  // the length of every wait, in order
    // Whether onWait looks at the screen: a transition draws its steps only
    // for a host that does.
    bool looks = true;
    bool showsBusyWaits() const override { return looks; }

    void busyWait(uint32_t ms) override {
        waits.push_back(ms);
        if (onWait) onWait(ms);
        plat::HeadlessHost::busyWait(ms);
    }
    void sleep(uint32_t ms) override {
        waits.push_back(ms);
        if (onWait) onWait(ms);
        plat::HeadlessHost::sleep(ms);
    }
    // Where the program put the pointer (screen coordinates).
    std::vector<std::pair<int, int>> cursorMoves;
    void setCursorPos(int x, int y) override {
        cursorMoves.emplace_back(x, y);
        plat::HeadlessHost::setCursorPos(x, y);
    }
    // Called whenever the program waits for the player.
    std::function<void()> onInput;
    void waitForInput(bool block) override {
        if (onInput) onInput();
        plat::HeadlessHost::waitForInput(block);
    }
};

inline plat::HeadlessOptions optionsWithReplay(const std::string& replay) {
    plat::HeadlessOptions options;
    std::string error;
    EXPECT_TRUE(plat::parseReplay(replay, "replay", options.replay, error)) << error;
    return options;
}

// The folder is the current directory while the engine lives; pictures are
// loose files in it (for 2315) or under CGDATA/ (for loadMember).
class PictureTest : public ::testing::Test {
protected:
    explicit PictureTest(const std::string& replay = "")
        : folder_(makeFolder()), host(optionsWithReplay(replay)) {
        here_.enter(folder_);
        e = std::make_unique<Script>(host);
        plat::Window& window = host.createWindow(plat::WindowKind::Main);
        window.setPosition(216, 141);
        window.setClientSize(800, 600);
        window.canvas().setSize(800, 600);
        checkDisplay(*e, window, 800, 600);
        window.show();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        tracePath = (folder_ / (std::string(info->name()) + ".jsonl")).string();
        EXPECT_TRUE(host.openTrace(tracePath));
    }
    ~PictureTest() override {
        e.reset();
        here_.back();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    void writeFile(const std::string& relative, const mt::Bytes& bytes) {
        const fs::path p = folder_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs one command handler on the arguments in `utf8Args` (tokens
    // separated by ';').
    void run(bool (*handler)(Script&), const std::string& utf8Args) {
        for (ScHead& row : e->headTable) row = ScHead{};
        mt::loadScriptText(*e, mt::scriptBytes(utf8Args + "\n"));
        handler(*e);
    }

    plat::Picture& screen() { return e->mainForm->canvas(); }
    void fill(plat::Picture& p, uint32_t rgb) {
        p.brushColour = plat::rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        p.fillRect({0, 0, p.width(), p.height()});
    }
    // The back buffer and the window both show one colour.
    void showColour(uint32_t rgb) {
        fill(e->backBuffer, rgb);
        fill(screen(), rgb);
    }
    std::vector<std::string> traceLines(const std::string& ev) { return mt::traceLines(tracePath, ev); }

private:
    static fs::path makeFolder() {
        const fs::path p = mt::testFolder() / "game";
        fs::create_directories(p);
        return p;
    }

    mt::CurrentFolder here_;
    fs::path folder_;

protected:
    WaitHost host;
    std::unique_ptr<Script> e;
    std::string tracePath;
};

}  // namespace picturetest
