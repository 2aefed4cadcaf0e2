// An engine on a headless host with a main window, an 800 x 600 back buffer
// and a text window frame, for the text window's unit tests.
#pragma once

#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptText.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TraceFile.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace texttest {

using plat::Colour;
using plat::Picture;
using plat::rgb;

// The frame: 696 x 140, a 4-pixel border of kFrameColour, lime inside (the
// darkened background shows through).
constexpr int kWindowX = 52, kWindowY = 448, kWindowW = 696, kWindowH = 140;
const Colour kFrameColour = rgb(32, 48, 96);

inline Picture solid(int w, int h, Colour c) {
    Picture p(w, h);
    p.brushColour = c;
    p.fillRect({0, 0, w, h});
    return p;
}

inline Picture framePicture() {
    Picture p = solid(kWindowW, kWindowH, kFrameColour);
    p.brushColour = plat::clLime;
    p.fillRect({4, 4, kWindowW - 4, kWindowH - 4});
    p.setTransparentColour(plat::clLime);
    p.transparent = true;
    return p;
}

using Box = mt::RecordedBox;
using TestHost = mt::RecordingHost;

class TextTest : public ::testing::Test {
protected:
    TextTest() : e(std::make_unique<Script>(host)) {
        plat::Window& window = host.createWindow(plat::WindowKind::Main);
        window.canvas().setSize(800, 600);
        checkDisplay(*e, window, 800, 600);
        e->textWindowX = kWindowX;
        e->textWindowY = kWindowY;
        e->textWindowPicture = framePicture();
        e->lineLeadBytes = 24;
        e->cursorUnder.setSize(20, 20);
        tracePath = mt::testFile("trace.jsonl");
        EXPECT_TRUE(host.openTrace(tracePath));
    }

    Picture& screen() { return e->mainForm->canvas(); }
    void fillBackground(Colour c) {
        e->backBuffer.brushColour = c;
        e->backBuffer.fillRect({0, 0, 800, 600});
    }
    void show(const std::string& utf8) { displayMessage(*e, plat::cp932(utf8)); }

    // The width of a text in the message font.
    int width(const std::string& utf8) { return e->textWindowCanvas.textWidth(plat::cp932(utf8)); }
    // The fewest repeats of `ch` whose width reaches the line limit.
    int charsToFill(const std::string& ch) {
        std::string s;
        for (int n = 1; n < 200; ++n) {
            s += ch;
            if (width(s) >= 632) return n;
        }
        return -1;
    }
    static std::string repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }

    // The text window as it should look with these lines written on the
    // composite; compared with the back buffer pixel by pixel.
    void expectLines(const std::vector<std::string>& utf8Lines) {
        Picture expected = e->textWindowComposite;
        expected.font = e->textWindowCanvas.font;
        expected.brushClear = true;
        int offset = 0;
        for (const std::string& line : utf8Lines) {
            expected.textOut(24, offset + 24, plat::cp932(line));
            expected.textOut(25, offset + 24, plat::cp932(line));
            offset += 25;
        }
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) != e->backBuffer.pixel(kWindowX + x, kWindowY + y)) ++differing;
        EXPECT_EQ(differing, 0) << "pixels of the text window differ from the expected lines";
    }
    // Pure white pixels (the text colour) in line slot `line` of the window.
    int whiteInLine(int line) {
        int n = 0;
        for (int y = kWindowY + 24 + 25 * line; y < kWindowY + 24 + 25 * line + 25; ++y)
            for (int x = kWindowX + 8; x < kWindowX + kWindowW - 8; ++x)
                if (e->backBuffer.pixel(x, y) == plat::clWhite) ++n;
        return n;
    }

    std::vector<std::string> traceLines(const std::string& ev) { return mt::traceLines(tracePath, ev); }
    std::vector<std::string> messages() { return mt::traceMessages(tracePath); }

    // Loads a script text (UTF-8, '\n' for the 0x01 line end) into a free
    // head row, indexes its sections and makes it current; returns its start.
    ScriptPos load(const std::string& utf8, const std::string& head = "MAINSCR") {
        return mt::loadScriptText(*e, mt::scriptBytes(utf8), head);
    }

    // Puts the pointer at a client position of the main window.
    void pointAt(int x, int y) {
        const int f = host.systemMetric(plat::SM_CXDLGFRAME), m = host.systemMetric(plat::SM_CYMENU);
        host.setCursorPos(x + f + e->mainForm->left(), y + f + m + e->mainForm->top());
    }

    TestHost host;
    std::unique_ptr<Script> e;
    std::string tracePath;
};

}  // namespace texttest
