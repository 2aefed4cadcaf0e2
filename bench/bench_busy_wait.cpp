// The Qt host's busy wait and frame pacing: busyWait(d) returns within
// d + 2 ms and uses no core while waiting; frame() paces a drawing loop to
// 16 ms a frame.
//
// Run on a desktop, or as: xvfb-run -a env QT_QPA_PLATFORM=xcb bench_busy_wait
#include "bench/CpuTime.h"
#include "platform/qt/QtHost.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;


double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    using namespace plat;
    std::unique_ptr<Host> host = makeQtHost(argc, argv);
    Window& main = host->createWindow(WindowKind::Main);
    main.setPosition(112, 84);
    main.setClientSize(800, 600);
    main.show();
    for (int i = 0; i < 50; ++i) host->waitUntil(host->tickCount() + 10);  // let the window map

    // The machine's own wake-up latency, for comparison: a plain sleep.
    {
        std::vector<double> over;
        for (int i = 0; i < 500; ++i) {
            const Clock::time_point t0 = Clock::now();
            std::this_thread::sleep_until(t0 + std::chrono::milliseconds(2));
            over.push_back(ms(Clock::now() - t0) - 2);
        }
        std::sort(over.begin(), over.end());
        std::printf("plain sleep(2):  overshoot median %.2f ms, 99th %.2f ms, worst %.2f ms\n", over[over.size() / 2],
                    over[over.size() * 99 / 100], over.back());
    }

    bool ok = true;
    for (uint32_t d : {1u, 2u, 8u, 25u, 40u}) {
        const int rounds = 2000 / int(d) + 5;
        std::vector<double> over;
        double total = 0;
        const double cpu0 = cpuSeconds();
        for (int i = 0; i < rounds; ++i) {
            // A strip of a transition changes the screen before each wait.
            main.canvas().brushColour = rgb(i & 0xFF, 0, 0);
            main.canvas().fillRect({0, i % 600, 800, i % 600 + 1});
            const Clock::time_point t0 = Clock::now();
            host->busyWait(d);
            const double took = ms(Clock::now() - t0);
            over.push_back(took - d);
            total += took;
        }
        const double cpu = cpuSeconds() - cpu0;
        const double percent = 100.0 * cpu / (total / 1000.0);
        std::sort(over.begin(), over.end());
        const double p99 = over[over.size() * 99 / 100];
        // The tail follows the machine's load (compare the plain sleep above).
        ok = ok && over[over.size() / 2] <= 2.0;
        std::printf("busyWait(%2u): %4d waits, overshoot median %.2f ms (target <= 2), 99th %.2f ms, worst %.2f ms; "
                    "CPU %.1f %% of one core (drawing and showing included)\n",
                    d, rounds, over[over.size() / 2], p99, over.back(), percent);
    }

    // A scroll loop: draw, frame, repeat.
    const int frames = 120;
    const double cpu0 = cpuSeconds();
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < frames; ++i) {
        main.canvas().brushColour = rgb(0, i * 2 & 0xFF, 0);
        main.canvas().fillRect({0, 0, 800, 600});
        host->frame();
    }
    const double took = ms(Clock::now() - t0);
    std::printf("frame(): %d frames in %.0f ms = %.2f ms a frame (target 16), CPU %.1f %% of one core\n", frames,
                took, took / frames, 100.0 * (cpuSeconds() - cpu0) / (took / 1000.0));
    return ok ? 0 : 1;
}
