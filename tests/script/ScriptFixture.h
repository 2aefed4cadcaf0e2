// An engine on a headless host with a script text loaded into a head row, for
// the interpreter's unit tests. Script texts are written with '\n' for the
// 0x01 line end and in UTF-8 (converted to CP932).
#pragma once

#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "script/Interpreter.h"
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

namespace scripttest {

using Box = mt::RecordedBox;
using TestHost = mt::RecordingHost;

// '\n' stands for the 0x01 line end; the rest goes from UTF-8 to CP932.
using mt::scriptBytes;

class ScriptTest : public ::testing::Test {
protected:
    ScriptTest() : e(std::make_unique<Script>(host)) {}

    // Starts the trace; messages() then lists the texts of its `message` lines.
    void trace() {
        tracePath = mt::testFile("trace.jsonl");
        ASSERT_TRUE(host.openTrace(tracePath));
    }
    std::vector<std::string> traceLines(const std::string& ev) { return mt::traceLines(tracePath, ev); }
    std::vector<std::string> messages() { return mt::traceMessages(tracePath); }

    // Loads a script text into the next free head row, indexes its sections
    // and makes it current; returns the start of the text.
    ScriptPos load(const std::string& utf8, const std::string& head = "MAINSCR") {
        return loadRaw(scriptBytes(utf8), head);
    }
    // The same with the bytes as they stand.
    ScriptPos loadRaw(const std::string& bytes, const std::string& head = "MAINSCR") {
        // Tables of cases load many texts: when the ten rows are taken, start over.
        if (e->headTable.back().inUse) {
            for (ScHead& row : e->headTable) row = ScHead{};
            for (ScIndex& section : e->sectionTable) section = ScIndex{};
        }
        return mt::loadScriptText(*e, bytes, head);
    }

    // Runs from `utf8`'s start until a command stops the run loop.
    void run(const std::string& utf8) {
        load(utf8);
        runScript(*e);
    }

    // The variable of that name (UTF-8), or null.
    const ScHensuu* var(const std::string& name) { return findVariable(*e, plat::cp932(name)); }
    int32_t number(const std::string& name) {
        const ScHensuu* v = var(name);
        EXPECT_NE(v, nullptr) << "no variable " << name;
        return v ? v->number : 0;
    }
    bool defined(const std::string& name) {
        const ScHensuu* v = var(name);
        return v && v->inUse;
    }
    void setVar(const std::string& name, int32_t number, const std::string& text = "") {
        for (ScHensuu& v : e->variableTable) {
            if (v.inUse) continue;
            v.name = plat::cp932(name);
            v.number = number;
            v.text = plat::cp932(text);
            v.inUse = 1;
            return;
        }
    }

    // Where the read position stands, as an offset into the text loaded last.
    ptrdiff_t offsetOf(ScriptPos pos, ScriptPos start) { return pos - start; }

    void post(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        plat::Msg m;
        m.message = message;
        m.wParam = wParam;
        m.lParam = lParam;
        host.postMessage(m);
    }
    void click() {
        post(plat::WM_LBUTTONDOWN, 1, plat::makeLParam(10, 10));
        post(plat::WM_LBUTTONUP, 0, plat::makeLParam(10, 10));
    }
    void key(unsigned vk) {
        post(plat::WM_KEYDOWN, vk);
        post(plat::WM_KEYUP, vk);
    }
    // Lets the installed step take every queued message.
    void drain() {
        for (int guard = 0; guard < 1000 && e->mainLoopActive && e->inputStep && e->inputStep(*e); ++guard) {
        }
    }

    TestHost host;
    std::unique_ptr<Script> e;
    std::string tracePath;
};

}  // namespace scripttest
