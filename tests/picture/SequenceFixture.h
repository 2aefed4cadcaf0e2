// An engine inside a throw-away game folder with an 800 x 600 screen that
// shows a known background, for the sequence command's unit tests. Its host
// keeps a copy of the screen at every busy wait, so a test sees what each
// pass or step of an effect has drawn and how long it waited.
#pragma once

#include "engine/Operations.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/GameFolder.h"
#include "tests/support/ScriptText.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace seqtest {

using plat::Picture;

// The background: no two neighbours alike, never lime, never a sprite colour
// (its blue is always 0x80).
inline uint32_t background(int x, int y) { return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 0x80; }

// A sprite of w x h: a colour of its own at every pixel (blue 0x40), and
// lime in the bottom-left corner, so that lime is its transparent colour.
inline uint32_t sprite(int x, int y, int h) {
    if (x == 0 && y == h - 1) return mt::kLime;
    return (uint32_t((x * 3) & 0xFF) << 16) | (uint32_t((y * 5) & 0xFF) << 8) | 0x40;
}
inline mt::Bytes spriteBmp(int w, int h) {
    return mt::makeBmp(w, h, [h](int x, int y) { return sprite(x, y, h); });
}

inline plat::Colour colour(uint32_t rgb) { return plat::rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
// A pixel of a picture as 0xRRGGBB.
inline uint32_t at(const Picture& p, int x, int y) {
    const plat::Colour c = p.pixel(x, y);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

struct Wait {
    uint32_t ms;
    Picture screen;  // what the window showed when the wait began
    Picture back;    // the back buffer then
};

class SnapshotHost : public plat::HeadlessHost {
public:
    SnapshotHost() : HeadlessHost(plat::HeadlessOptions{}) {}
    void busyWait(uint32_t ms) override {
        if (screen && back) waits.push_back({ms, *screen, *back});
        HeadlessHost::busyWait(ms);
    }
    bool showsBusyWaits() const override { return true; }
    const Picture* screen = nullptr;
    const Picture* back = nullptr;
    std::vector<Wait> waits;
};

class SequenceTest : public ::testing::Test {
protected:
    mt::GameFolder game;
    SnapshotHost host;
    std::unique_ptr<Script> e;

    void TearDown() override {
        e.reset();
        here_.back();
    }

    // The engine in the game folder, with these archive members (plus the
    // fade patterns), its screen and back buffer showing the background.
    Script& start(mt::Members members) {
        members.emplace("feadpat.dat", mt::makeFadePatterns());
        EXPECT_TRUE(game.writeArchive(members));
        here_.enter(game.path());
        e = std::make_unique<Script>(host);
        loadArchiveDirectory(*e);
        plat::Window& window = host.createWindow(plat::WindowKind::Main);
        window.canvas().setSize(800, 600);
        checkDisplay(*e, window, 800, 600);
        uint8_t buffer[128] = {};
        const mt::Bytes patterns = mt::makeFadePatterns();
        std::copy(patterns.begin(), patterns.begin() + std::min<size_t>(128, patterns.size()), buffer);
        cutFadePatterns(*e, buffer);
        e->backBuffer.setSize(800, 600);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) e->backBuffer.setPixel(x, y, colour(background(x, y)));
        window.canvas() = e->backBuffer;
        host.screen = &window.canvas();
        host.back = &e->backBuffer;
        return *e;
    }

    // Runs a script text (UTF-8, '\n' for line ends) until it stops or ends.
    void run(const std::string& utf8) {
        mt::loadScriptText(*e, mt::scriptBytes(utf8));
        runScript(*e);
    }

    Picture& screen() { return e->mainForm->canvas(); }

private:
    mt::CurrentFolder here_;
};

}  // namespace seqtest
