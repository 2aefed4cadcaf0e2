// The engine on a headless host with a main window, for the tests of the
// engine object, the display check, full screen and the main window's
// handlers. The display settings are a fake that offers chosen modes, fails
// the changes a test asks it to, and records every change.
#pragma once

#include "app/MainForm.h"
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

struct Change {
    plat::DevMode mode;
    unsigned flags = 0;
};

class FakeDisplay : public plat::DisplaySettings {
public:
    plat::DevMode current{1024, 768, 32, 75};
    std::vector<plat::DevMode> modes;  // what enumeration by index offers
    int platform = plat::VER_PLATFORM_WIN32_NT;
    // Whether a change to this mode succeeds; every change succeeds by default.
    std::function<bool(const plat::DevMode&)> accepts = [](const plat::DevMode&) { return true; };
    std::vector<Change> changes;
    int enumerations = 0;  // calls by index (not the current settings)

    bool enumSettings(int index, plat::DevMode& out) override {
        if (index == plat::ENUM_CURRENT_SETTINGS) {
            out = current;
            return true;
        }
        ++enumerations;
        if (index < 0 || static_cast<size_t>(index) >= modes.size()) return false;
        out = modes[static_cast<size_t>(index)];
        return true;
    }
    int change(const plat::DevMode& mode, unsigned flags) override {
        changes.push_back({mode, flags});
        if (!accepts(mode)) return plat::DISP_CHANGE_FAILED;
        current = mode;
        return plat::DISP_CHANGE_SUCCESSFUL;
    }
    int platformId() override { return platform; }

    // The frequencies of the changes asked for, in order.
    std::vector<int> frequencies() const {
        std::vector<int> out;
        for (const Change& c : changes) out.push_back(c.mode.frequency);
        return out;
    }
};

using Box = mt::RecordedBox;

// Message boxes are recorded and answered OK; the pointer's screen position
// can be set directly.
class TestHost : public mt::RecordingHost {
public:
    explicit TestHost(const plat::HeadlessOptions& options = {}) : mt::RecordingHost(options) {
        auto fake = std::make_unique<FakeDisplay>();
        display = fake.get();
        setDisplaySettings(std::move(fake));
    }
    void getCursorPos(int& x, int& y) override {
        if (!screenPointer) return plat::HeadlessHost::getCursorPos(x, y);
        x = screenX;
        y = screenY;
    }
    void placePointer(int x, int y) {
        screenPointer = true;
        screenX = x;
        screenY = y;
    }

    FakeDisplay* display = nullptr;
    bool screenPointer = false;
    int screenX = 0, screenY = 0;
};

// An engine with its main window, before the display check.
class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(const plat::HeadlessOptions& options = {})
        : host(options), e(std::make_unique<Script>(host)), form(createMainForm(*e)) {}

    plat::Window& window() { return form->window; }
    plat::MenuItem& fullScreenItem() { return form->window.menu.items[FULLSCREEN1]; }
    FakeDisplay& display() { return *host.display; }

    // The display check on the fake desktop of that size and depth.
    bool checkOn(int w, int h, int bits) {
        display().current = plat::DevMode{w, h, bits, 75};
        return checkDisplay(*e, window(), 800, 600);
    }

    // Opens the popup menu as a right click does, so its handler runs first.
    void openMenu() { PopupMenu1Popup(*form); }

    TestHost host;
    std::unique_ptr<Script> e;
    std::unique_ptr<TForm1> form;
};

}  // namespace enginetest
