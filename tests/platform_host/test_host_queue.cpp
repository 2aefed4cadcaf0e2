// The message queue shared by both hosts: order, filters, removal, timers,
// translation and dispatch. Driven through the headless host, whose clock
// only moves when told.
#include "platform/headless/HeadlessHost.h"

#include <gtest/gtest.h>

#include <vector>

using namespace plat;

namespace {

// GoogleTest builds a new fixture object for each test, so queued messages, timers and the clock
// do not carry over from one test to the next.
class QueueTest : public ::testing::Test {
protected:
    QueueTest() : host(HeadlessOptions{}), main(host.createWindow(WindowKind::Main)), viewer(host.createWindow(WindowKind::Viewer)) {}

    // Only the window, the message and wParam matter to these tests; the remaining fields are
    // zero.
    void post(WindowId w, uint32_t message, uintptr_t wParam = 0) { host.postMessage(Msg{w, message, wParam, 0, 0}); }

    // Takes every message that matches, in order.
    std::vector<uint32_t> drain(WindowId filter = kNoWindow, uint32_t min = 0, uint32_t max = 0) {
        // With the defaults (no window, range 0 to 0) nothing is filtered out. The loop ends
        // because the clock stands still meanwhile: a periodic timer taken here is not due again
        // until a test advances the time.
        std::vector<uint32_t> got;
        Msg m;
        while (host.peekMessage(m, filter, min, max, PM_REMOVE)) got.push_back(m.message);
        return got;
    }

    // Must stay declared before the two references: members are initialised in declaration order,
    // and both windows are created by this host.
    HeadlessHost host;
    Window& main;
    Window& viewer;
};

TEST_F(QueueTest, MessagesComeOutInOrderAndFiltersLeaveTheRestQueued) {
    post(main.id(), WM_MOUSEMOVE);
    post(viewer.id(), WM_LBUTTONDOWN);
    post(main.id(), WM_KEYDOWN, VK_SPACE);
    host.postQuitMessage(0);
    post(main.id(), WM_LBUTTONUP);

    // Only the main window's, and no thread message (the quit has no window).
    EXPECT_EQ(drain(main.id()), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_KEYDOWN, WM_LBUTTONUP}));
    // What the window filter skipped is still queued in posting order. The quit was posted before
    // WM_LBUTTONUP, yet that message could be taken past it.
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_QUIT}));
}

TEST_F(QueueTest, RangeFilterTakesOnlyItsKindsAndKeepsTheQuit) {
    post(main.id(), WM_MOUSEMOVE);
    post(main.id(), WM_KEYDOWN, 'A');
    host.postQuitMessage(0);
    post(main.id(), WM_CHAR, 'a');
    post(main.id(), WM_KEYUP, 'A');

    // The quit sits between the key-down and the character, so the peek has to step over it rather
    // than stop there or hand it out.
    EXPECT_EQ(drain(kNoWindow, WM_KEYFIRST, WM_KEYLAST), (std::vector<uint32_t>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_QUIT}));
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageInPlace) {
    post(main.id(), WM_LBUTTONDOWN, 7);
    post(main.id(), WM_LBUTTONUP);
    Msg m;
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(m.wParam, 7u);
    // A second look must return the same message: PM_NOREMOVE neither consumes it nor moves on to
    // the button-up.
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_LBUTTONDOWN);
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(QueueTest, QuitRequestsBeforeTheFirstIsTakenMakeOne) {
    host.postQuitMessage(3);
    host.postQuitMessage(5);
    Msg m;
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.hwnd, kNoWindow);
    // The first request's exit code wins; the 5 is dropped together with its request.
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    // Merging lasts only while a quit is pending. Once that one has been taken, a new request
    // queues a new message.
    host.postQuitMessage(0);
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_QUIT}));
}

TEST_F(QueueTest, TimerIsDueAfterItsIntervalAndThenIntervalAfterItWasTaken) {
    int ticks = 0;
    Timer timer(host, 50, true, [&] { ++ticks; });
    Msg m;
    // One unit short of the interval, so the exact boundary is tested: nothing at 49, due at 50.
    host.busyWait(49);
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    host.busyWait(1);
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.hwnd, kNoWindow);
    // A timer message has no window; the timer's id in wParam is what ties it to its timer.
    EXPECT_EQ(m.wParam, static_cast<uintptr_t>(timer.id()));
    // Taking the message does not run the callback; dispatching it does.
    host.dispatchMessage(m);
    EXPECT_EQ(ticks, 1);

    // Due at 100, taken late at 120: the next is due at 170, not 150.
    host.busyWait(70);
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    // Now at 169. Had the interval counted from the due time, the timer would have fired at 150
    // and this peek would find it.
    host.busyWait(49);
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    host.busyWait(1);
    EXPECT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, OneTimerMessageIsPendingHoweverLongNobodyTakesIt) {
    Timer timer(host, 50, true, [] {});
    host.busyWait(1000);  // twenty intervals without taking messages
    Msg m;
    // Looking without removing must neither use up the pending tick nor start a new interval, or
    // the next peek would fail.
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    // The missed intervals are not made up: taken at 1000, the timer is next due at 1050.
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TimerMessagesComeAfterQueuedMessagesAndNotForAWindow) {
    Timer timer(host, 10, true, [] {});
    // The timer has been due since 10, before anything is posted, so an order based on time alone
    // would put it first.
    host.busyWait(20);
    post(main.id(), WM_MOUSEMOVE);
    post(main.id(), WM_LBUTTONDOWN);
    Msg m;
    // A peek for the main window never sees the timer.
    EXPECT_EQ(drain(main.id()), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
    EXPECT_FALSE(host.peekMessage(m, main.id(), 0, 0, PM_REMOVE));
    // Nor does a range that leaves WM_TIMER out.
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    post(viewer.id(), WM_KEYDOWN, 'Q');
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_KEYDOWN, WM_TIMER}));
}

TEST_F(QueueTest, DisablingDropsThePendingTickAndEnablingRestartsTheInterval) {
    int ticks = 0;
    Timer timer(host, 50, true, [&] { ++ticks; });
    // The tick fell due at 50 and is still waiting when the timer is disabled.
    host.busyWait(60);
    timer.setEnabled(false);
    Msg m;
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));

    timer.setEnabled(true);  // at 60: due at 110
    host.busyWait(49);
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    host.busyWait(1);
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));

    // Taken, then disabled before it is dispatched: the tick does not run.
    timer.setEnabled(false);
    // The message still carries the timer's id, so dispatch has to go by the timer's state now,
    // not when the message was taken.
    host.dispatchMessage(m);
    EXPECT_EQ(ticks, 0);
}

TEST_F(QueueTest, ChangingTheIntervalRestartsAndZeroNeverFires) {
    Timer timer(host, 50, true, [] {});
    host.busyWait(40);
    timer.setInterval(100);  // due at 140
    // Now at 139. The old interval would have made the timer due at 50, so an empty queue shows
    // that the change replaced that due time.
    host.busyWait(99);
    Msg m;
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    host.busyWait(1);
    EXPECT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    // The timer is still enabled; an interval of zero alone keeps it silent.
    timer.setInterval(0);
    host.busyWait(10000);
    EXPECT_FALSE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, ATickTakenBeforeItsTimerDiedDoesNothing) {
    int ticks = 0;
    Msg m;
    {
        Timer timer(host, 10, true, [&] { ++ticks; });
        host.busyWait(10);
        ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    }
    // Created after the first timer is gone but before its message is dispatched. If the stale id
    // reached this timer, ticks would be 100 instead of 0.
    Timer other(host, 10, true, [&] { ticks += 100; });
    host.dispatchMessage(m);
    EXPECT_EQ(ticks, 0);
}

TEST_F(QueueTest, ATickMayCreateTimersWhileItRuns) {
    std::vector<std::unique_ptr<Timer>> made;
    int ticks = 0;
    Timer timer(host, 10, true, [&] {
        ++ticks;
        // The timers are created in the middle of the host's dispatch, so the host must not depend
        // on its timer storage staying put while a callback runs. They start disabled and add no
        // messages.
        for (int i = 0; i < 20; ++i) made.push_back(std::make_unique<Timer>(host, 1000, false, [] {}));
    });
    host.busyWait(10);
    Msg m;
    ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    host.dispatchMessage(m);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(made.size(), 20u);
}

TEST_F(QueueTest, TranslatedCharacterKeysPutTheirCharacterNext) {
    // Stays queued through the whole loop, so a translated character has to go in front of it, not
    // at the end of the queue.
    post(main.id(), WM_KEYUP, 'A');
    struct Case {
        unsigned vk;
        unsigned ch;  // 0: no character
    } cases[] = {{'A', 'a'}, {'7', '7'}, {VK_SPACE, ' '}, {VK_RETURN, '\r'}, {VK_ESCAPE, 0x1B},
                 {VK_CONTROL, 0}, {VK_SHIFT, 0}, {VK_LEFT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vk);
        // The key-down is passed straight to translation and never queued, so only a resulting
        // character can appear.
        host.translateMessage(Msg{main.id(), WM_KEYDOWN, c.vk, 1, 0});
        Msg m;
        // Peeks without removing, because for a key with no character the message found is the
        // WM_KEYUP that later cases need.
        ASSERT_TRUE(host.peekMessage(m, kNoWindow, 0, 0, PM_NOREMOVE));
        if (c.ch) {
            EXPECT_EQ(m.message, WM_CHAR);
            EXPECT_EQ(m.wParam, c.ch);
            EXPECT_EQ(m.hwnd, main.id());
            // Takes the character out so that the WM_KEYUP is at the front again for the next
            // case.
            host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE);
        } else {
            EXPECT_EQ(m.message, WM_KEYUP);
        }
    }
    // Only key presses are translated.
    host.translateMessage(Msg{main.id(), WM_KEYUP, 'B', 0, 0});
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_KEYUP}));
}

TEST_F(QueueTest, DispatchRunsTheWindowsHandlersAndTheApplicationHooks) {
    std::vector<std::string> calls;
    main.onActivate = [&] { calls.push_back("main+"); };
    main.onDeactivate = [&] { calls.push_back("main-"); };
    main.onPaint = [&] { calls.push_back("paint"); };
    main.onClose = [&] { calls.push_back("close"); };
    viewer.onClose = [&] { calls.push_back("viewer close"); };
    host.appActivate = [&] { calls.push_back("app+"); };
    host.appDeactivate = [&] { calls.push_back("app-"); };

    host.dispatchMessage(Msg{main.id(), WM_ACTIVATEAPP, 0, 0, 0});
    host.dispatchMessage(Msg{main.id(), WM_ACTIVATE, 0, 0, 0});
    // wParam selects the handler: 0 deactivates and 1 activates, for the window here and for the
    // application with WM_ACTIVATEAPP.
    host.dispatchMessage(Msg{main.id(), WM_ACTIVATE, 1, 0, 0});
    host.dispatchMessage(Msg{main.id(), WM_ACTIVATEAPP, 1, 0, 0});
    host.dispatchMessage(Msg{main.id(), WM_PAINT, 0, 0, 0});
    host.dispatchMessage(Msg{viewer.id(), WM_CLOSE, 0, 0, 0});
    host.dispatchMessage(Msg{main.id(), WM_CLOSE, 0, 0, 0});
    host.dispatchMessage(Msg{main.id(), WM_LBUTTONDOWN, 0, 0, 0});  // no handler of its own
    host.dispatchMessage(Msg{99, WM_CLOSE, 0, 0, 0});              // no such window
    // Nine dispatches give seven calls, in dispatch order; the last two messages reach no handler.
    EXPECT_EQ(calls, (std::vector<std::string>{"app-", "main-", "main+", "app+", "paint", "viewer close", "close"}));
}

TEST_F(QueueTest, AWindowPaintsWhenShownAfterQueuedMessagesAndBeforeTimers) {
    int paints = 0;
    main.onPaint = [&] { ++paints; };
    Timer timer(host, 10, true, [] {});
    host.busyWait(10);
    post(main.id(), WM_MOUSEMOVE);
    main.show();
    main.show();  // already visible: no second paint
    // The pending paint belongs to the main window, so a peek for the viewer must not return it.
    EXPECT_EQ(drain(viewer.id()), std::vector<uint32_t>{});
    EXPECT_EQ(drain(), (std::vector<uint32_t>{WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
    // A new border repaints the window.
    main.setBorderStyle(BorderStyle::None);
    Msg m;
    ASSERT_TRUE(host.peekMessage(m, main.id(), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    host.dispatchMessage(m);
    // Two paints were taken, but the first was only drained, never dispatched, so the handler ran
    // once.
    EXPECT_EQ(paints, 1);
}

TEST_F(QueueTest, ContextMenuOpensThePopupOnlyWithAutoPopup) {
    int popups = 0;
    main.menu.onPopup = [&] { ++popups; };
    main.menu.autoPopup = false;
    host.dispatchMessage(Msg{main.id(), WM_CONTEXTMENU, 0, makeLParam(10, 10), 0});
    EXPECT_EQ(popups, 0);
    main.menu.autoPopup = true;
    // Only the flag differs from the first dispatch, so the single call comes from this one.
    host.dispatchMessage(Msg{main.id(), WM_CONTEXTMENU, 0, makeLParam(10, 10), 0});
    EXPECT_EQ(popups, 1);
}

TEST_F(QueueTest, MainWindowCanvasFollowsTheClientSize) {
    main.setClientSize(800, 600);
    EXPECT_EQ(main.canvas().width(), 800);
    EXPECT_EQ(main.canvas().height(), 600);
    viewer.setClientSize(300, 200);
    EXPECT_TRUE(viewer.canvas().empty());  // the viewer's canvas is its picture
    // Measured with the border style the window was created with; switching to BorderStyle::None
    // below brings the width to 0.
    EXPECT_EQ(main.borderWidth(), 6);
    EXPECT_EQ(main.borderHeight(), 25);
    main.setBorderStyle(BorderStyle::None);
    EXPECT_EQ(main.borderWidth(), 0);
}

}  // namespace
