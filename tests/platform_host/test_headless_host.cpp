// The headless host: virtual time, replay lines applied when the program
// waits for the player, answers for message boxes, the dialog and the popup
// menu, pointer coordinates, activation, the trace, screenshots, and the
// ways a run ends. A small loop stands in for the program: it takes and
// dispatches messages and waits for input when the queue is empty.
#include "platform/files/Codepage.h"
#include "platform/headless/HeadlessHost.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace plat;
namespace fs = std::filesystem;

namespace {

using mt::lines;
using mt::readFile;

// A replay that fails to parse marks the test as failed through EXPECT but still returns the
// options, since ASSERT cannot be used in a function that returns a value. `o` comes in by value,
// so a caller can preset other options and get them back with the replay added.
HeadlessOptions withReplay(const std::string& text, HeadlessOptions o = {}) {
    std::string error;
    EXPECT_TRUE(parseReplay(text, "test.replay", o.replay, error)) << error;
    return o;
}

// Trace lines whose event is `ev`.
std::vector<std::string> events(const std::string& trace, const std::string& ev) {
    // The search text includes the closing quote of the event name, so asking for "replay" would
    // not also collect "replay-end" lines. Lines stay in trace order, which lets tests index the
    // result.
    std::vector<std::string> out;
    for (const std::string& line : lines(trace))
        if (line.find("\"ev\":\"" + ev + "\"") != std::string::npos) out.push_back(line);
    return out;
}

// A file or folder in the running test's own folder.
std::string tempPath(const std::string& name) { return mt::testFile(name); }

// A message the loop took, with the virtual time in milliseconds read after its dispatch; time
// that passed inside a handler would therefore count.
struct Seen {
    uint32_t t;
    Msg m;
};

// The program: a main window at (112, 84) with an 800 x 600 client area,
// and a loop that runs until it takes the quit request.
class Program {
public:
    // The window is created by the host, so `host` has to be initialised first; the members below
    // are declared in that order for this reason.
    explicit Program(const HeadlessOptions& o) : host(o), main(host.createWindow(WindowKind::Main)) {
        // With the default frame of 3 and menu of 19, the client area starts at (112 + 3, 84 + 3 +
        // 19) = (115, 106) on the screen. Tests that convert pointer positions count on these
        // numbers.
        main.setPosition(112, 84);
        main.setClientSize(800, 600);
        main.show();
    }

    // `drawing`: a loop that keeps drawing (a scroll phase) rather than blocking.
    void run(bool drawing = false) {
        // Takes everything queued before waiting, because waiting is what lets the host apply
        // further replay lines. The quit request returns before it is recorded, so `seen` never
        // holds a WM_QUIT. `onMessage` runs after dispatch, and may itself open boxes or change
        // the menu.
        for (;;) {
            Msg m;
            if (host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE)) {
                if (m.message == WM_QUIT) return;
                host.translateMessage(m);
                host.dispatchMessage(m);
                seen.push_back({host.tickCount(), m});
                if (onMessage) onMessage(m);
            } else {
                // A drawing loop asks for input without blocking and then spends a frame, so
                // virtual time moves on by frames rather than by jumping to the next event.
                host.waitForInput(!drawing);
                if (drawing) host.frame();
            }
        }
    }

    // Returns copies in the order the messages were taken, so an index means "the n-th of this
    // kind".
    std::vector<Seen> of(uint32_t message) const {
        std::vector<Seen> out;
        for (const Seen& s : seen)
            if (s.m.message == message) out.push_back(s);
        return out;
    }

    // Keep this before `main`: members are initialised in declaration order, and `main` refers to
    // a window that the host creates.
    HeadlessHost host;
    Window& main;
    std::vector<Seen> seen;
    std::function<void(const Msg&)> onMessage;
};

// The click line moves the pointer at 0 ms and presses and releases at 60 ms. The 50 ms timer
// fires in between, so a program that tracks the pointer by timer already knows the new position
// when the button goes down.
TEST(HeadlessHost, ClickLetsSixtyMillisecondsPassSoTheFiftyMillisecondStepSeesThePointer) {
    Program p(withReplay("click 100 200\nquit\n"));
    std::vector<std::pair<uint32_t, std::pair<int, int>>> steps;
    Timer pointer(p.host, 50, true, [&] {
        int x = 0, y = 0;
        // The host reports screen coordinates: client point (100, 200) is (215, 306) on the
        // screen, and taking off (115, 106) gives (100, 200) again.
        p.host.getCursorPos(x, y);
        // The pointer step's arithmetic: screen minus (left + frame, top + frame + menu).
        steps.push_back({p.host.tickCount(), {x - (112 + 3), y - (84 + 3 + 19)}});
    });
    p.run();

    const auto moves = p.of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].t, 0u);
    EXPECT_EQ(moves[0].m.lParam, makeLParam(100, 200));
    ASSERT_GE(steps.size(), 1u);
    EXPECT_EQ(steps[0].first, 50u);
    EXPECT_EQ(steps[0].second, std::make_pair(100, 200));

    const auto downs = p.of(WM_LBUTTONDOWN);
    const auto ups = p.of(WM_LBUTTONUP);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(downs[0].t, 60u);
    EXPECT_EQ(downs[0].m.hwnd, p.main.id());
    EXPECT_EQ(downs[0].m.wParam, MK_LBUTTON);
    EXPECT_EQ(downs[0].m.lParam, makeLParam(100, 200));
    EXPECT_EQ(ups[0].t, 60u);
}

// The timer's ticks fall at 500, 1000 and so on. By 5000 ms there are ten, the one at exactly 5000
// included, as it is handled before the key; by 6250 ms there are twelve, the last at 6000.
TEST(HeadlessHost, WaitLetsTimersFireAsOftenAsTheTimePassingAllows) {
    Program p(withReplay("wait 5000\nkey space\nwait 1250\nkey escape\nquit\n"));
    std::vector<uint32_t> ticks;
    Timer blink(p.host, 500, true, [&] { ticks.push_back(p.host.tickCount()); });
    std::vector<std::pair<uint32_t, size_t>> keys;
    // Stores how many ticks came before each key, so the order of timer and key at the same
    // millisecond is checked too.
    p.onMessage = [&](const Msg& m) {
        if (m.message == WM_KEYDOWN) keys.push_back({p.host.tickCount(), ticks.size()});
    };
    p.run();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0], std::make_pair(5000u, size_t{10}));
    EXPECT_EQ(keys[1], std::make_pair(6250u, size_t{12}));
    EXPECT_EQ(ticks.front(), 500u);
    EXPECT_EQ(ticks.back(), 6000u);
}

// Time moves in frames of 16 ms here, so the key cannot come at exactly 100 ms. The first frame
// end past it is 7 * 16 = 112, and the bounds leave room for one frame more.
TEST(HeadlessHost, ALoopThatKeepsDrawingSeesTheSameWaitInFrames) {
    Program p(withReplay("wait 100\nkey space\nquit\n"));
    uint32_t keyAt = 0;
    p.onMessage = [&](const Msg& m) {
        if (m.message == WM_KEYDOWN) keyAt = p.host.tickCount();
    };
    p.run(true);
    EXPECT_GE(keyAt, 100u);
    EXPECT_LT(keyAt, 100u + 2 * 16);
}

// Only waiting for the player may use up replay lines. The other ways of passing time are tried in
// turn, and both lines must still be there afterwards.
TEST(HeadlessHost, TimedWaitsAndBusyWaitsConsumeNoReplayLines) {
    Program p(withReplay("key space\nquit\n"));
    Timer t(p.host, 300, true, [] {});
    Msg m;
    // Showing the main window left a paint message in the queue; it is taken first so that the
    // later peek finds the timer's message.
    ASSERT_TRUE(p.host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_PAINT);
    p.host.waitUntil(1000);  // stops at the timer
    EXPECT_EQ(p.host.tickCount(), 300u);
    p.host.busyWait(200);
    p.host.sleep(100);
    p.host.frame();
    // 300 from the wait cut short, 200 busy, 100 asleep and 16 for the frame make 616.
    EXPECT_EQ(p.host.tickCount(), 616u);
    EXPECT_EQ(p.host.linesLeft(), 2u);
    EXPECT_TRUE(p.host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));  // the due timer
    EXPECT_EQ(m.message, WM_TIMER);
    // The timer's message has been taken, so this wait is not cut short and ends at the time asked
    // for.
    p.host.waitUntil(700);
    EXPECT_EQ(p.host.tickCount(), 700u);
    EXPECT_EQ(p.host.calendarSeconds(), 1000000000);
    p.host.busyWait(2400);
    // The calendar follows virtual time in whole seconds: 700 ms still shows the starting second,
    // and 700 + 2400 = 3100 ms shows three more.
    EXPECT_EQ(p.host.calendarSeconds(), 1000000003);
}

// A box looks only at the replay line directly after the one being played. An answer that does not
// fit the box's buttons is used up all the same and the default is given; an answer with no box
// open is skipped and traced as unused.
TEST(HeadlessHost, MessageBoxesTakeTheAnswerLineThatFollowsOrTheirDefault) {
    Program p(withReplay(
        "click 10 10\nanswer cancel\n"  // answered
        "click 10 10\n"                 // the next line is no answer: OK by default
        "key q\nanswer no\n"            // Yes/No box: No
        "key w\nanswer yes\n"           // Yes does not fit an OK box: default
        "answer ok\n"                   // no box opened for it
        "quit\n"));
    const std::string trace = tempPath("trace.jsonl");
    ASSERT_TRUE(p.host.openTrace(trace));
    std::vector<int> answers;
    p.onMessage = [&](const Msg& m) {
        if (m.message == WM_LBUTTONDOWN)
            answers.push_back(p.host.messageBox(p.main.id(), cp932("終了します"), "MESSAGE", MB_OKCANCEL));
        // The key line's lower-case letter arrives as the virtual key code, which for letters is
        // the upper-case character.
        if (m.message == WM_KEYDOWN && m.wParam == 'Q')
            answers.push_back(p.host.messageBox(p.main.id(), "Sure?", "Message", MB_YESNO | MB_ICONQUESTION));
        if (m.message == WM_KEYDOWN && m.wParam == 'W')
            answers.push_back(p.host.messageBox(p.main.id(), "Note", "Message", MB_OK));
    };
    p.run();
    EXPECT_EQ(answers, (std::vector<int>{IDCANCEL, IDOK, IDNO, IDOK}));

    const auto boxes = events(readFile(trace), "box");
    ASSERT_EQ(boxes.size(), 4u);
    // The program passes CP932 text and the trace holds UTF-8, so the expected text is written
    // here without cp932().
    EXPECT_EQ(boxes[0], R"({"t":60,"ev":"box","caption":"MESSAGE","text":"終了します","answer":"cancel"})");
    // Each click takes 60 ms, so the second box opens at 120. Key lines take no time, which is why
    // the remaining events carry 120 as well.
    EXPECT_EQ(boxes[1], R"({"t":120,"ev":"box","caption":"MESSAGE","text":"終了します","answer":"ok","default":true})");
    EXPECT_EQ(boxes[2], R"({"t":120,"ev":"box","caption":"Message","text":"Sure?","answer":"no"})");
    EXPECT_EQ(boxes[3], R"({"t":120,"ev":"box","caption":"Message","text":"Note","answer":"ok","default":true,"unfit":"yes"})");
    const auto unused = events(readFile(trace), "replay-unused");
    ASSERT_EQ(unused.size(), 1u);
    // The number counts replay lines from 1: "answer ok" is the eighth line of the text above.
    EXPECT_EQ(unused[0], R"({"t":120,"ev":"replay-unused","line":8,"command":"answer ok"})");
}

// Labels stand between the edit boxes on purpose: the words of a dialog line must go to the edit
// boxes alone, in the order the controls were added.
DialogSpec nameDialog() {
    DialogSpec d;
    d.caption = cp932("名前変更");
    auto add = [&](ControlKind kind, const char* name, const std::string& text, int maxLength) {
        DialogControl c;
        c.kind = kind;
        c.name = name;
        c.text = text;
        c.maxLength = maxLength;
        d.controls.push_back(c);
    };
    add(ControlKind::Label, "Label3", cp932("名前"), 0);
    add(ControlKind::Edit, "EditName", cp932("雪斗"), 14);
    add(ControlKind::Edit, "EditName2", cp932("ユキ"), 14);
    add(ControlKind::Label, "Label1", cp932("読み"), 0);
    add(ControlKind::Edit, "EditName3", cp932("ゆきと"), 14);
    add(ControlKind::Button, "Button1", "OK", 0);
    return d;
}

// A dialog line gives one word for each edit box and then the button; "-" empties a box. Without
// such a line the dialog closes as cancelled with its texts untouched, and the line that does
// follow is left for the run.
TEST(HeadlessHost, DialogLinesFillTheEditBoxesInTheirOrderForEachOpening) {
    Program p(withReplay(
        "menu rename\ndialog 太郎 - たろう ok\n"
        "menu rename\ndialog ABCDEFGHIJKLMNOP 一二三四五六七八 x cancel\n"
        "menu rename\n"  // no dialog line: closed without OK
        "quit\n"));
    const std::string trace = tempPath("trace.jsonl");
    ASSERT_TRUE(p.host.openTrace(trace));
    std::vector<std::vector<std::string>> filled;
    std::vector<int> results;
    MenuItem rename;
    rename.replayName = "rename";
    rename.onClick = [&] {
        // The dialog fills in `d` itself, so the texts are read from it after the call, even when
        // the answer was cancel. Label3 is recorded too, to show that labels keep their text.
        DialogSpec d = nameDialog();
        results.push_back(p.host.runModalDialog(d));
        filled.push_back({d.find("EditName")->text, d.find("EditName2")->text, d.find("EditName3")->text,
                          d.find("Label3")->text});
    };
    // The item is copied into the menu, so its name and handler have to be set before this.
    p.main.menu.items.push_back(rename);
    p.run();

    EXPECT_EQ(results, (std::vector<int>{IDOK, IDCANCEL, IDCANCEL}));
    ASSERT_EQ(filled.size(), 3u);
    EXPECT_EQ(filled[0], (std::vector<std::string>{cp932("太郎"), "", cp932("たろう"), cp932("名前")}));
    // The limit of 14 counts bytes: 14 letters, or 7 double-byte characters.
    EXPECT_EQ(filled[1], (std::vector<std::string>{"ABCDEFGHIJKLMN", cp932("一二三四五六七"), "x", cp932("名前")}));
    EXPECT_EQ(filled[2], (std::vector<std::string>{cp932("雪斗"), cp932("ユキ"), cp932("ゆきと"), cp932("名前")}));

    const auto dialogs = events(readFile(trace), "dialog");
    ASSERT_EQ(dialogs.size(), 3u);
    EXPECT_EQ(dialogs[0], R"({"t":0,"ev":"dialog","caption":"名前変更","fields":["太郎","","たろう"],"answer":"ok"})");
    EXPECT_EQ(dialogs[2], R"({"t":0,"ev":"dialog","caption":"名前変更","fields":["雪斗","ユキ","ゆきと"],"answer":"cancel","default":true})");
}

// A menu line first makes the right click that opens the menu, then chooses the named item. The
// popup handler runs before the choice, so an item it disables cannot be chosen.
TEST(HeadlessHost, MenuLinesChooseEnabledItemsOfAMenuThatOpens) {
    Program p(withReplay(
        "move 40 50\n"
        "menu fullscreen\n"  // chosen
        "menu rename\n"      // disabled by the popup handler: nothing
        "menu nosuchitem\n"  // opens, chooses nothing
        "key a\n"            // the program turns AutoPopup off
        "menu quit\n"        // the menu does not open
        "key escape\n"       // the program turns AutoPopup on again
        "rclick 5 6\n"       // opens, chooses nothing
        "menu quit\n"));
    const std::string trace = tempPath("trace.jsonl");
    ASSERT_TRUE(p.host.openTrace(trace));
    std::vector<std::string> calls;
    PopupMenu& menu = p.main.menu;
    menu.items.resize(3);
    menu.items[0].replayName = "fullscreen";
    menu.items[0].onClick = [&] { calls.push_back("fullscreen"); };
    menu.items[1].replayName = "rename";
    menu.items[1].onClick = [&] { calls.push_back("rename"); };
    menu.items[2].replayName = "quit";
    menu.items[2].onClick = [&] {
        calls.push_back("quit");
        p.host.postQuitMessage(0);
    };
    menu.onPopup = [&] {
        calls.push_back("popup");
        menu.items[1].enabled = false;
    };
    p.onMessage = [&](const Msg& m) {
        // Any key sets this: "a" turns the automatic popup off, and escape turns it on again.
        if (m.message == WM_KEYDOWN) menu.autoPopup = m.wParam == VK_ESCAPE;
    };
    p.run();
    // Five of the six right clicks open the menu, giving five "popup" entries. The fourth, made
    // while the popup was off, leaves nothing here. The quit comes from the last item's handler,
    // as the replay has no quit line.
    EXPECT_EQ(calls, (std::vector<std::string>{"popup", "fullscreen", "popup", "popup", "popup", "popup", "quit"}));

    // A menu line is a right click where the pointer is.
    const auto menus = p.of(WM_CONTEXTMENU);
    // The context menu message is sent even when the menu may not open, so there are six. It
    // carries screen coordinates, (155, 156) for client (40, 50), while the button messages carry
    // client ones.
    ASSERT_EQ(menus.size(), 6u);
    EXPECT_EQ(menus[0].m.lParam, makeLParam(40 + 112 + 3, 50 + 84 + 3 + 19));
    EXPECT_EQ(p.of(WM_RBUTTONDOWN)[0].m.lParam, makeLParam(40, 50));
    EXPECT_EQ(p.of(WM_RBUTTONDOWN)[4].m.lParam, makeLParam(5, 6));
    // rclick takes 60 ms as click does, whereas the menu lines before it took no time.
    EXPECT_EQ(p.of(WM_RBUTTONDOWN)[4].t, 60u);

    const auto traced = events(readFile(trace), "menu");
    // One fewer than the context menu messages: a menu that did not open leaves no trace line.
    ASSERT_EQ(traced.size(), 5u);
    EXPECT_EQ(traced[0], R"({"t":0,"ev":"menu","item":"fullscreen","chosen":true})");
    EXPECT_EQ(traced[1], R"({"t":0,"ev":"menu","item":"rename","chosen":false})");
    EXPECT_EQ(traced[2], R"({"t":0,"ev":"menu","item":"nosuchitem","chosen":false})");
    EXPECT_EQ(traced[3], R"({"t":60,"ev":"menu","item":"","chosen":false})");
    EXPECT_EQ(traced[4], R"({"t":60,"ev":"menu","item":"quit","chosen":true})");
}

// Uses a frame and menu that differ from the defaults, so an offset fixed in the host would show.
// The client area here starts at (112 + 4, 84 + 4 + 20) = (116, 108).
TEST(HeadlessHost, PointerPositionsFollowTheWindowAndItsBorder) {
    HeadlessOptions o;
    o.frameWidth = 4;
    o.menuHeight = 20;
    Program p(o);
    int x = 0, y = 0;
    p.host.getCursorPos(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(112 + 4 - 1, 84 + 4 + 20 - 1));  // starts just outside the client area

    // The scroll phases place the pointer in screen coordinates.
    p.host.setCursorPos(112 + 4 + 332, 84 + 24 + 240);
    EXPECT_EQ(p.host.pointerX(), 332);
    EXPECT_EQ(p.host.pointerY(), 240);
    p.host.setCursorPos(112 + 4 + 332, 84 + 24 + 240);  // no movement, no message
    p.host.setCursorPos(112 + 4 - 10, 84 + 24 + 240);   // outside the client area: no message

    // Without a border there is neither frame nor menu to take off, and at position (0, 0) client
    // and screen coordinates are the same.
    p.main.setBorderStyle(BorderStyle::None);
    p.main.setPosition(0, 0);
    p.host.setCursorPos(400, 312);
    p.host.getCursorPos(x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(400, 312));

    std::vector<intptr_t> moves;
    Msg m;
    while (p.host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE))
        if (m.message == WM_MOUSEMOVE) moves.push_back(m.lParam);
    // Both real moves are still queued, each with the client position that held when it was made,
    // although the window moved in between.
    EXPECT_EQ(moves, (std::vector<intptr_t>{makeLParam(332, 240), makeLParam(400, 312)}));
}

TEST(HeadlessHost, DesktopMetricsAndDisplayModes) {
    HeadlessOptions o;
    o.desktopWidth = 640;
    o.desktopHeight = 480;
    o.desktopBits = 16;
    Program small(o);
    EXPECT_EQ(small.host.systemMetric(SM_CXSCREEN), 640);
    EXPECT_EQ(small.host.systemMetric(SM_CYSCREEN), 480);
    EXPECT_EQ(small.host.colourDepth(), 16);

    Program p(HeadlessOptions{});
    HeadlessHost& h = p.host;
    EXPECT_EQ(h.systemMetric(SM_CXSCREEN), 1024);
    EXPECT_EQ(h.systemMetric(SM_CYSCREEN), 768);
    EXPECT_EQ(h.systemMetric(SM_CXDLGFRAME), 3);
    EXPECT_EQ(h.systemMetric(SM_CYMENU), 19);
    EXPECT_EQ(h.colourDepth(), 32);
    DisplaySettings& d = h.displaySettings();
    EXPECT_EQ(d.platformId(), VER_PLATFORM_WIN32_NT);
    DevMode mode;
    ASSERT_TRUE(d.enumSettings(ENUM_CURRENT_SETTINGS, mode));
    EXPECT_EQ(mode.width, 1024);
    ASSERT_TRUE(d.enumSettings(1, mode));
    EXPECT_EQ(std::make_tuple(mode.width, mode.height, mode.bitsPerPixel, mode.frequency), std::make_tuple(800, 600, 32, 60));
    // The call past the last mode must leave `mode` as it was: the change below still uses the 800
    // x 600 entry read before it.
    EXPECT_FALSE(d.enumSettings(2, mode));
    // A change succeeds and the screen then has that size.
    EXPECT_EQ(d.change(mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(h.systemMetric(SM_CXSCREEN), 800);
    // Mode 0 is still the 1024 x 768 desktop after the change, so the program can find its way
    // back to it.
    ASSERT_TRUE(d.enumSettings(0, mode));
    EXPECT_EQ(d.change(mode, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(h.systemMetric(SM_CYSCREEN), 768);
}

// The handlers are set after the main window was shown, so its first activation is not in `calls`.
// Handlers run inside show(), hide() and the dialog call; only the click needs the loop to run.
TEST(HeadlessHost, ActivationFollowsTheViewerTheDialogAndClicks) {
    Program p(withReplay("key a\nclick 10 10\nquit\n"));
    Window& viewer = p.host.createWindow(WindowKind::Viewer);
    std::vector<std::string> calls;
    p.main.onActivate = [&] { calls.push_back("main+"); };
    p.main.onDeactivate = [&] { calls.push_back("main-"); };
    viewer.onActivate = [&] { calls.push_back("viewer+"); };
    viewer.onDeactivate = [&] { calls.push_back("viewer-"); };
    EXPECT_EQ(p.host.activeWindow(), p.main.id());

    // A message box leaves the activation alone; a dialog takes it and gives it back.
    p.host.messageBox(p.main.id(), "x", "y", MB_OK);
    EXPECT_TRUE(calls.empty());
    DialogSpec dialog;
    p.host.runModalDialog(dialog);
    EXPECT_EQ(calls, (std::vector<std::string>{"main-", "main+"}));
    calls.clear();

    // The viewer appears and becomes active; keys go to it; a click in the
    // main window activates that first.
    viewer.show();
    EXPECT_EQ(calls, (std::vector<std::string>{"main-", "viewer+"}));
    EXPECT_EQ(p.host.activeWindow(), viewer.id());
    p.run();
    ASSERT_EQ(p.of(WM_KEYDOWN).size(), 1u);
    // The key is played while the viewer is active, before the click gives the activation to the
    // main window.
    EXPECT_EQ(p.of(WM_KEYDOWN)[0].m.hwnd, viewer.id());
    EXPECT_EQ(calls, (std::vector<std::string>{"main-", "viewer+", "viewer-", "main+"}));
    ASSERT_EQ(p.of(WM_ACTIVATE).size(), 2u);
    EXPECT_EQ(p.of(WM_ACTIVATE)[1].t, 60u);
    EXPECT_EQ(p.host.activeWindow(), p.main.id());

    // Hiding the active viewer gives the activation back to the main window.
    viewer.show();
    calls.clear();
    viewer.hide();
    EXPECT_EQ(calls, (std::vector<std::string>{"viewer-", "main+"}));
}

// The first quit belongs to no window, so peeking for the main window leaves it queued. The host
// must go on playing lines past it, or this loop would never see the click that ends it.
TEST(HeadlessHost, ALoopThatTakesOneWindowsMessagesGetsLaterLinesPastAQueuedQuit) {
    // A scroll phase peeks at the main window only; a quit request waits in
    // the queue while the next line ends the phase.
    Program p(withReplay("quit\nwait 40\nclick 320 240\nkey space\nquit\n"));
    std::vector<uint32_t> got;
    // The empty check comes first because back() on an empty vector is undefined.
    while (got.empty() || got.back() != WM_LBUTTONDOWN) {
        Msg m;
        if (p.host.peekMessage(m, p.main.id(), 0, 0, PM_REMOVE)) {
            got.push_back(m.message);
        } else {
            p.host.waitForInput(false);
            p.host.frame();
        }
    }
    EXPECT_EQ(got, (std::vector<uint32_t>{WM_PAINT, WM_MOUSEMOVE, WM_LBUTTONDOWN}));
    // 40 ms of waiting and 60 ms for the click; whole frames may carry the time somewhat beyond
    // 100.
    EXPECT_GE(p.host.tickCount(), 100u);
    Msg m;
    // The filtered peeks did not lose the quit request; a peek for all windows now returns it.
    ASSERT_TRUE(p.host.peekMessage(m, kNoWindow, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
}

// With no quit line, run() never returns: the host ends the process when the loop waits and no
// line is left. EXPECT_EXIT runs the block in a child process, so the trace file is how its events
// reach the checks below.
TEST(HeadlessHost, TheEndOfTheReplayEndsTheRunWithStatusZero) {
    const std::string trace = tempPath("trace.jsonl");
    EXPECT_EXIT(
        {
            Program p(withReplay("wait 30\nkey space\n"));
            p.host.openTrace(trace);
            int hooks = 0;
            p.host.setExitHook([&](int status) {
                // The count goes into the trace to show that the hook runs once, after the
                // replay's end has been traced.
                ++hooks;
                p.host.traceEvent("exit", {{"status", status}, {"hooks", hooks}});
            });
            p.run();
        },
        ::testing::ExitedWithCode(0), "");
    const std::vector<std::string> l = lines(readFile(trace));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0], R"({"t":30,"ev":"replay-end"})");
    EXPECT_EQ(l[1], R"({"t":30,"ev":"exit","status":0,"hooks":1})");
}

// The replay is empty, but this loop never waits for input and so never comes to its end. The time
// limit has to stop it, with status 4 to tell it from a normal end.
TEST(HeadlessHost, ARunThatNeverWaitsForThePlayerEndsAtTheTimeLimit) {
    const std::string trace = tempPath("trace.jsonl");
    EXPECT_EXIT(
        {
            HeadlessOptions o;
            o.maxMs = 1000;
            Program p(o);
            p.host.openTrace(trace);
            p.host.setExitHook([&](int status) { p.host.traceEvent("exit", {{"status", status}}); });
            for (;;) p.host.busyWait(300);
        },
        ::testing::ExitedWithCode(4), "");
    const std::vector<std::string> l = lines(readFile(trace));
    ASSERT_EQ(l.size(), 2u);
    // Four waits of 300 ms would reach 1200; the clock stops at the limit of 1000 instead.
    EXPECT_EQ(l[0], R"({"t":1000,"ev":"timeout"})");
    EXPECT_EQ(l[1], R"({"t":1000,"ev":"exit","status":4})");
}

TEST(HeadlessHost, ALoopThatNeverTakesADueTimerStillReachesTheEnd) {
    // Peeking for the main window only never takes the timer's message;
    // waiting must still move time on.
    EXPECT_EXIT(
        {
            Program p(withReplay("wait 200\n"));
            Timer t(p.host, 10, true, [] {});
            for (;;) {
                Msg m;
                // From 10 ms on, a timer message is pending that this peek does not match. If
                // waiting returned at once for it without moving time, the 200 ms would never
                // pass.
                if (!p.host.peekMessage(m, p.main.id(), 0, 0, PM_REMOVE)) p.host.waitForInput(true);
            }
        },
        ::testing::ExitedWithCode(0), "");
}

// A scripted session: clicks paint squares, a timer blinks a corner, shots
// are taken. Runs twice; the trace and pictures must match byte for byte.
void scriptedSession(const fs::path& dir) {
    // The sub-folder for the second shot is made beforehand. The function returns void so that the
    // ASSERT below can be used in it.
    fs::create_directories(dir / "shots" / "sub");
    HeadlessOptions o = withReplay(
        "click 100 100\nwait 700\nshot a.png\n"
        "click 300 200\nkey space\nshot sub/b.png\n"
        "rclick 1 1\nwait 1234\nshot c.png\nquit\n");
    o.shotsDir = (dir / "shots").string();
    Program p(o);
    ASSERT_TRUE(p.host.openTrace((dir / "trace.jsonl").string()));
    Picture& screen = p.main.canvas();
    bool phase = false;
    Timer blink(p.host, 500, true, [&] {
        phase = !phase;
        screen.brushColour = phase ? rgb(255, 255, 0) : rgb(0, 0, 255);
        screen.fillRect({780, 0, 800, 20});
        p.host.traceEvent("blink", {{"phase", phase}});
    });
    p.onMessage = [&](const Msg& m) {
        if (m.message == WM_LBUTTONDOWN) {
            // Colour parts must fit a byte: x = 300 gives 300 & 0xFF = 44, so the two squares
            // differ in colour as well as in place.
            screen.brushColour = rgb(loWord(m.lParam) & 0xFF, hiWord(m.lParam) & 0xFF, 128);
            screen.fillRect({loWord(m.lParam), hiWord(m.lParam), loWord(m.lParam) + 40, hiWord(m.lParam) + 30});
            p.host.traceEvent("click", {{"x", loWord(m.lParam)}, {"y", hiWord(m.lParam)}});
        }
    };
    p.run();
}

TEST(HeadlessHost, TheSameSessionGivesTheSameTraceAndPictures) {
    const fs::path one = tempPath("one"), two = tempPath("two");
    // Files left by an earlier run must go first, or they could stand in for ones this run failed
    // to write.
    fs::remove_all(one);
    fs::remove_all(two);
    scriptedSession(one);
    scriptedSession(two);

    const std::string trace = readFile(one / "trace.jsonl");
    EXPECT_EQ(trace, readFile(two / "trace.jsonl"));
    EXPECT_EQ(events(trace, "click").size(), 2u);
    // The session lasts 60 + 700 + 60 + 60 + 1234 = 2114 ms, so the 500 ms timer fires four times.
    EXPECT_EQ(events(trace, "blink").size(), 4u);  // 500 ... 2000 of 2114 ms
    const auto shots = events(trace, "shot");
    ASSERT_EQ(shots.size(), 3u);
    // The second click starts at 760 ms, after the first click and the wait, and ends at 820; the
    // key adds nothing.
    EXPECT_EQ(shots[1], R"({"t":820,"ev":"shot","file":"sub/b.png","written":true})");

    for (const char* name : {"a.png", "sub/b.png", "c.png"}) {
        SCOPED_TRACE(name);
        const std::string a = readFile(one / "shots" / name), b = readFile(two / "shots" / name);
        ASSERT_GT(a.size(), 24u);
        EXPECT_EQ(a, b);
        // An 800 x 600 PNG.
        EXPECT_EQ(a.substr(1, 3), "PNG");
        // Width and height are big-endian numbers at bytes 16 to 23: 0x0320 = 800 and 0x0258 =
        // 600. The length 8 is passed because the literal contains zero bytes, at which the string
        // would otherwise end.
        EXPECT_EQ(a.substr(16, 8), std::string("\0\0\x03\x20\0\0\x02\x58", 8));
    }
    // By the first shot there is one square and one blink; by the last there are two squares and
    // four blinks, so the corner has its other colour.
    EXPECT_NE(readFile(one / "shots" / "a.png"), readFile(one / "shots" / "c.png"));
}

TEST(HeadlessHost, AShotOfASmallerCanvasIsStillTheFullScreenSize) {
    const fs::path dir = tempPath("shots");
    fs::remove_all(dir);
    fs::create_directories(dir);
    HeadlessOptions o = withReplay("shot s.png\nshot missing/s.png\nquit\n");
    o.shotsDir = dir.string();
    Program p(o);
    // Shrinks the client area after the constructor made it 800 x 600; the picture's size must not
    // follow it.
    p.main.setClientSize(100, 50);
    const std::string trace = tempPath("trace.jsonl");
    ASSERT_TRUE(p.host.openTrace(trace));
    p.run();
    const std::string png = readFile(dir / "s.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\x20\0\0\x02\x58", 8));
    const auto shots = events(readFile(trace), "shot");
    ASSERT_EQ(shots.size(), 2u);
    // A sub-folder the shot names is made, as the shots folder itself is.
    EXPECT_NE(shots[1].find("\"written\":true"), std::string::npos);
    EXPECT_GT(readFile(dir / "missing" / "s.png").size(), 24u);
}

}  // namespace
