// A script that runs without waiting, on a host that handles window events
// while it runs (as the desktop host does after a moment): a quit request or
// Escape gets the exit question in the middle of the loop. The desktop's
// "moment" is wall-clock time, so the host here says when events arrive by
// counting the run loop's reports instead.
#include "engine/Operations.h"
#include "platform/files/Codepage.h"
#include "tests/support/RecordingHost.h"
#include "tests/support/ScriptText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class WindowedHost : public mt::RecordingHost {
public:
    // At the n-th report of the run loop, these messages arrive from the window system.
    std::multimap<int, plat::Msg> arrivals;
    int reports = 0;

    bool scriptRunning(uint32_t) override {
        ++reports;
        auto [from, to] = arrivals.equal_range(reports);
        for (auto it = from; it != to; ++it) postMessage(it->second);
        return hasPendingMessages();
    }
};

plat::Msg message(uint32_t kind, uintptr_t wParam = 0) {
    plat::Msg m;
    m.message = kind;
    m.wParam = wParam;
    return m;
}

const std::string kExitQuestion = "終了します";

// Counts n up to `limit` without waiting, then stops.
std::string countingLoop(int limit) {
    return "50001;n;0\n[147]COUNT\n51100;n=n+1\n50080;n<" + std::to_string(limit) + "\n{7115;COUNT\n}\n21470;";
}

int32_t numberOf(Script& e, const char* name) {
    const ScHensuu* v = findVariable(e, name);
    return v ? v->number : -1;
}

TEST(BusyLoop, EveryCommandIsReportedWithTheTokensReadSoFar) {
    // The host hears after every command, not once every few thousand: one
    // command may be costly, and the desktop decides by time when to look at
    // the window's events. It is told how many tokens the script has read.
    class CountingHost : public WindowedHost {
    public:
        std::vector<uint32_t> told;
        bool scriptRunning(uint32_t tokens) override {
            told.push_back(tokens);
            return WindowedHost::scriptRunning(tokens);
        }
    };
    CountingHost host;
    Script e(host);
    mt::loadScriptText(e, mt::scriptBytes(countingLoop(100)));
    runScript(e);
    EXPECT_EQ(numberOf(e, "n"), 100);
    // Three commands a turn (calculate, if, jump).
    EXPECT_GE(host.reports, 300);
    ASSERT_FALSE(host.told.empty());
    for (size_t i = 1; i < host.told.size(); ++i) EXPECT_GT(host.told[i], host.told[i - 1]) << i;
}

TEST(BusyLoop, QuitAndEscapeAskAndCancelLetTheLoopGoOn) {
    WindowedHost host;
    host.arrivals.insert({2, message(plat::WM_QUIT)});
    host.arrivals.insert({5, message(plat::WM_KEYDOWN, plat::VK_SPACE)});
    host.arrivals.insert({5, message(plat::WM_KEYDOWN, plat::VK_ESCAPE)});
    host.arrivals.insert({7, message(plat::WM_LBUTTONDOWN)});
    host.answers = {plat::IDCANCEL, plat::IDCANCEL};
    Script e(host);
    mt::loadScriptText(e, mt::scriptBytes(countingLoop(20000)));
    runScript(e);

    // Both were asked, both cancelled: the loop ran to its end.
    EXPECT_EQ(numberOf(e, "n"), 20000);
    ASSERT_EQ(host.boxes.size(), 2u);
    for (const mt::RecordedBox& b : host.boxes) {
        EXPECT_EQ(b.text, kExitQuestion);
        EXPECT_EQ(b.caption, "MESSAGE");
    }
    EXPECT_TRUE(e.mainLoopActive);
    EXPECT_GT(host.reports, 7);
    // Key presses made meanwhile are gone; the click waits for the input step.
    plat::Msg m;
    EXPECT_FALSE(host.peekMessage(m, plat::kNoWindow, plat::WM_KEYDOWN, plat::WM_KEYDOWN, plat::PM_NOREMOVE));
    EXPECT_TRUE(host.peekMessage(m, plat::kNoWindow, plat::WM_LBUTTONDOWN, plat::WM_LBUTTONDOWN, plat::PM_NOREMOVE));
}

TEST(BusyLoopDeathTest, ConfirmingTheExitEndsAnEndlessLoop) {
    // The close box during a loop that never ends: OK ends the program with
    // status 0, as a confirmed exit does.
    EXPECT_EXIT(
        {
            WindowedHost host;
            host.arrivals.insert({3, message(plat::WM_QUIT)});
            host.answers = {plat::IDOK};
            Script e(host);
            host.setExitHook([&](int status) {
                std::fprintf(stderr, "ended with %d after %zu box(es), at report %d\n", status, host.boxes.size(),
                             host.reports);
            });
            mt::loadScriptText(e, mt::scriptBytes("[147]LOOP\n50001;x;1\n7115;LOOP\n"));
            runScript(e);
            std::fprintf(stderr, "the loop returned\n");
            std::exit(3);
        },
        ::testing::ExitedWithCode(0), "ended with 0 after 1 box\\(es\\), at report 3");
}

}  // namespace
