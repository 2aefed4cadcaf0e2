// Transitions and scroll phases on a real window: when the window's changes
// are painted, how long each transition takes from its first change to its
// last, what CPU time the program spends on it, the scroll speeds measured
// over whole passes and the cost of an idle pointer control.
//
// Targets: every transition's first-to-last change within 1 % of its
// nominal span plus 5 ms; under 0.2 s of CPU per second of transition;
// passes at 0.25 pixel per millisecond; idle pointer control under 25 % of
// one core.
//
// Run as: xvfb-run -a env QT_QPA_PLATFORM=xcb bench_transitions
#include "app/MainForm.h"
#include "bench/CpuTime.h"
#include "engine/Operations.h"
#include "picture/PictureParts.h"
#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Every paint of a widget, with what the screen showed at (10, 10) then.
struct PaintLog : QObject {
    std::function<int()> probe;
    struct Paint {
        Clock::time_point at;
        int value;
    };
    std::vector<Paint> paints;
    bool eventFilter(QObject* o, QEvent* ev) override {
        if (ev->type() == QEvent::Paint && o->isWidgetType()) paints.push_back({Clock::now(), probe ? probe() : 0});
        return false;
    }
};

// Pixels that tell their row: y in red (low byte) and green (high bits).
plat::Picture rowPicture(int w, int h, bool byColumn) {
    plat::Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = byColumn ? x : y;
            p.setPixel(x, y, plat::rgb(v & 0xFF, (v >> 8) & 0xFF, 0x80));
        }
    return p;
}
int rowOf(plat::Colour c) { return int(c & 0xFF) | int((c >> 8) & 0xFF) << 8; }

void pump(plat::Host& host, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        plat::Msg m;
        if (host.peekMessage(m, plat::kNoWindow, 0, 0, plat::PM_REMOVE))
            host.dispatchMessage(m);
        else
            host.waitUntil(host.tickCount() + 5);
    }
}

// The waits that lie between the first and the last step that draws.
uint32_t nominalSpan(const picture::Transition& t) {
    uint32_t before = 0, span = 0;
    bool drawn = false;
    for (const picture::TransitionStep& s : t.steps) {
        if (!s.pieces.empty()) {
            if (drawn) span = before;
            drawn = true;
        }
        if (drawn) before += s.waitMs;
    }
    return span;
}

uint32_t nominalTotal(const picture::Transition& t) {
    uint32_t total = 0;
    for (const picture::TransitionStep& s : t.steps) total += s.waitMs;
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::unique_ptr<plat::Host> host = plat::makeQtHost(argc, argv);
    Script e(*host);
    std::unique_ptr<TForm1> form = createMainForm(e);
    if (!checkDisplay(e, form->window, 800, 600)) {
        std::fprintf(stderr, "no display of 16 bits or more\n");
        return 2;
    }
    form->window.show();
    PaintLog log;
    qApp->installEventFilter(&log);
    pump(*host, 800);

    bool ok = true;
    const plat::Picture screen = rowPicture(800, 600, false);
    std::array<int16_t, 1200> order;
    for (int n = 0; n < 1200; ++n) order[n] = static_cast<int16_t>((n * 7) % 1200);

    struct Case {
        std::string name;
        picture::Transition t;
    };
    std::vector<Case> cases;
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8}) cases.push_back({"2315 effect " + std::to_string(n), picture::backgroundTransition(e, n)});
    cases.push_back({"2315 effect 100", picture::tiles(order, 10, 2)});
    {
        picture::Transition t = picture::pairsFromBothEnds(picture::Axis::Rows, 2, 10);
        t.alternation = picture::Alternation::StepByStep;
        cases.push_back({"19101 effect 1, g 1", t});
    }
    cases.push_back({"19101 effect 3, d 62", picture::blinds({picture::Axis::Columns}, 62)});
    cases.push_back({"19101 effect 8, d 5", picture::tiles(order, 20, 5)});

    std::printf("%-22s %8s %8s %10s %8s %9s %9s  %s\n", "transition", "total", "span", "measured", "limit", "CPU s", "CPU/s", "");
    for (const Case& c : cases) {
        e.backBuffer.brushColour = plat::clBlack;
        e.backBuffer.fillRect({0, 0, 800, 600});
        present(e);
        host->flush();
        pump(*host, 300);
        log.paints.clear();
        const double cpu0 = cpuSeconds();
        const Clock::time_point t0 = Clock::now();
        picture::runTransition(e, screen, c.t);
        const Clock::time_point t1 = Clock::now();
        const double cpu = cpuSeconds() - cpu0;
        const uint32_t span = nominalSpan(c.t);
        const double measured = log.paints.size() >= 2 ? msBetween(log.paints.front().at, log.paints.back().at) : 0.0;
        const double limit = span * 1.01 + 5.0;
        const double perSecond = cpu / (msBetween(t0, t1) / 1000.0);
        const bool good = measured <= limit && measured >= 2.0 * span - limit && perSecond < 0.2;
        ok = ok && good;
        std::printf("%-22s %6u ms %6u ms %7.1f ms %5.0f ms %9.3f %9.3f  %s (%zu paints)\n", c.name.c_str(), nominalTotal(c.t), span,
                    measured, limit, cpu, perSecond, good ? "ok" : "MISSED", log.paints.size());
    }

    // Scroll phases: a tall and a wide picture in mode 1. The passes are
    // timed from the paints; once the second pass is over the pointer goes
    // to the neutral point (no movement) for two seconds, then a key ends
    // pointer control.
    for (bool wide : {false, true}) {
        const plat::Picture source = rowPicture(wide ? 1600 : 800, wide ? 600 : 1200, wide);
        const int far = wide ? 800 : 600;
        log.probe = [&] { return rowOf(e.mainForm->canvas().pixel(10, 10)) - 10; };
        log.paints.clear();
        struct Watch {
            int phase = 0;  // 0: going, 1: back, 2: idle control
            Clock::time_point idleFrom;
            double idleCpu0 = 0, idleCpu = 0, idleWall = 0;
        } w;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const int at = rowOf(e.mainForm->canvas().pixel(10, 10)) - 10;
            // The watch runs only when a loop takes messages (about every
            // 80 pixels in the passes): near the far end is far enough.
            if (w.phase == 0 && at >= far - 100) w.phase = 1;
            if (w.phase == 1 && at <= 20) {
                w.phase = 2;
                int dx = 0, dy = 0;
                host->clientOffset(dx, dy);
                host->setCursorPos(dx + 320, dy + 240);
                w.idleFrom = Clock::now();
                w.idleCpu0 = cpuSeconds();
            } else if (w.phase == 2 && msBetween(w.idleFrom, Clock::now()) >= 2000) {
                w.phase = 3;
                w.idleCpu = cpuSeconds() - w.idleCpu0;
                w.idleWall = msBetween(w.idleFrom, Clock::now()) / 1000.0;
                host->postMessage(plat::Msg{e.mainForm->id(), plat::WM_KEYDOWN, plat::VK_SPACE, 1, 0});
            }
        });
        watch.start();
        e.backBuffer.draw(0, 0, source);
        present(e);
        host->flush();
        picture::backgroundScroll(e, source, 1, 0);
        watch.stop();

        // The speed of each pass between the paints 40 pixels from either
        // end (the loops' first and last turns are shorter).
        auto passSpeed = [&](size_t& from, bool forward) {
            const PaintLog::Paint* a = nullptr;
            for (; from < log.paints.size(); ++from) {
                const PaintLog::Paint& p = log.paints[from];
                const int done = forward ? p.value : far - p.value;
                if (!a && done >= 40) a = &p;
                if (a && done >= far - 40) return std::abs(p.value - a->value) / msBetween(a->at, p.at);
            }
            return 0.0;
        };
        size_t next = 0;
        const double pass1 = passSpeed(next, true);
        // The second pass is measured from the turn: the first pass's last
        // 40 pixels are not the second pass's first.
        while (next + 1 < log.paints.size() && log.paints[next + 1].value >= log.paints[next].value) ++next;
        const double pass2 = passSpeed(next, false);
        const double idle = w.idleWall > 0 ? 100.0 * w.idleCpu / w.idleWall : 0;
        const bool good = pass1 > 0.25 * 0.97 && pass1 < 0.25 * 1.03 && pass2 > 0.25 * 0.97 && pass2 < 0.25 * 1.03 && idle < 25.0;
        ok = ok && good;
        std::printf("%s picture: pass 1 %.4f px/ms, pass 2 %.4f px/ms (stated 0.25); idle pointer control %.2f %% of one core "
                    "(target < 25 %%)  %s\n",
                    wide ? "1600 x 600" : "800 x 1200", pass1, pass2, idle, good ? "ok" : "MISSED");
        log.probe = nullptr;
    }
    return ok ? 0 : 1;
}
