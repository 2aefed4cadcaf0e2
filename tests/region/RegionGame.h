// Game folders and replays for the region and choice tests: button pictures
// of known colours, a background painted by a full-screen button, and the
// trace read as "what happened between two shots".
#pragma once

#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <memory>
#include <string>
#include <vector>

namespace rt {

constexpr uint32_t kOn = 0xE04020, kOff = 0x2040E0;  // the 24 x 20 button's two pictures
constexpr uint32_t kOn2 = 0xE0E020, kOff2 = 0x20E0E0;

// The pictures every test game here has besides the standard interface:
// "on.bmp" / "off.bmp" and "on2.bmp" / "off2.bmp" (24 x 20, solid), and
// "bg.bmp", an 800 x 600 picture whose pixel (x, y) is bgColour(x, y).
inline uint32_t bgColour(int x, int y) { return uint32_t((x * 7) % 256) << 16 | uint32_t((y * 3) % 256) << 8 | 0x4D; }

inline mt::Members regionPictures() {
    return {{"on.bmp", mt::makeSolidBmp(24, 20, kOn)},
            {"off.bmp", mt::makeSolidBmp(24, 20, kOff)},
            {"on2.bmp", mt::makeSolidBmp(24, 20, kOn2)},
            {"off2.bmp", mt::makeSolidBmp(24, 20, kOff2)},
            {"bg.bmp", mt::makeBmp(800, 600, bgColour)}};
}

// Script lines that paint bg.bmp onto the screen: a button shown over the
// whole screen, then freed at once without taking it off the screen.
constexpr const char* kPaintBackground = "4071;bgpaint;bgpaint;0;0;bg.bmp;bg.bmp;-1;-1;0;1\n23188;bgpaint;0\n";

// A run with its game folder, which holds the shots while the run is read.
struct Run : mt::HeadlessRun {
    std::unique_ptr<mt::GameFolder> game;
};

// Plays `script` (UTF-8, one line a line) with the extra members.
inline Run play(const std::string& script, const std::string& replay, const mt::Members& extra = regionPictures()) {
    Run run;
    run.game = std::make_unique<mt::GameFolder>();
    EXPECT_TRUE(run.game->writeGame(script, extra));
    static_cast<mt::HeadlessRun&>(run) = mt::runHeadless(*run.game, replay);
    return run;
}

inline std::vector<std::string> messages(const mt::HeadlessRun& run) {
    std::vector<std::string> out;
    for (const QJsonObject& o : run.events("message")) out.push_back(o["text"].toString().toStdString());
    return out;
}

// The messages shown before each `shot` line of the trace, since the shot
// before it, joined with "+" ("" when none).
inline std::vector<std::string> messagesPerShot(const mt::HeadlessRun& run) {
    std::vector<std::string> out;
    std::string pending;
    for (const QJsonObject& o : run.trace) {
        const QString ev = o["ev"].toString();
        if (ev == "message") {
            if (!pending.empty()) pending += "+";
            pending += o["text"].toString().toStdString();
        } else if (ev == "shot") {
            out.push_back(pending);
            pending.clear();
        }
    }
    return out;
}

// The `choice` lines: name and rows.
struct ChoiceLine {
    std::string name;
    std::vector<int> rows;
    bool operator==(const ChoiceLine& o) const { return name == o.name && rows == o.rows; }
    friend std::ostream& operator<<(std::ostream& os, const ChoiceLine& c) {
        os << c.name << " [";
        for (int r : c.rows) os << " " << r;
        return os << " ]";
    }
};

inline std::vector<ChoiceLine> choices(const mt::HeadlessRun& run) {
    std::vector<ChoiceLine> out;
    for (const QJsonObject& o : run.events("choice")) {
        ChoiceLine c{o["name"].toString().toStdString(), {}};
        for (const QJsonValue& r : o["rows"].toArray()) c.rows.push_back(r.toInt());
        out.push_back(c);
    }
    return out;
}

// Replay lines that click at (x, y), then at (5, 5), then take a shot named
// after the probe: a probe on a region shows its click script's messages
// before that shot, a probe beside every region shows none.
inline std::string probe(int x, int y, int n) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\nclick 5 5\nshot p" + std::to_string(n) + ".png\n";
}

}  // namespace rt
