// The Qt host's idle cost: a shown game window whose program waits for the
// player (the main loop with the 50 ms pointer timer and the 500 ms blink
// timer running) for 10 s. Target: under 2 % of one core.
//
// Run on a desktop, or as: xvfb-run -a env QT_QPA_PLATFORM=xcb bench_idle_cpu
#include "bench/CpuTime.h"
#include "platform/qt/QtHost.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

namespace {


}  // namespace

int main(int argc, char** argv) {
    using namespace plat;
    std::unique_ptr<Host> host = makeQtHost(argc, argv);
    Window& main = host->createWindow(WindowKind::Main);
    main.setPosition(112, 84);
    main.setClientSize(800, 600);
    main.setCaption("idle");
    main.show();

    int pointerSteps = 0, blinks = 0;
    bool phase = false;
    Timer pointer(*host, 50, true, [&] {
        int x = 0, y = 0;
        host->getCursorPos(x, y);
        ++pointerSteps;
    });
    Timer blink(*host, 500, true, [&] {
        phase = !phase;
        main.canvas().brushColour = phase ? rgb(255, 255, 255) : rgb(0, 0, 0);
        main.canvas().fillRect({700, 540, 720, 560});
        ++blinks;
    });

    // Let the window map before measuring.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settle) {
        Msg m;
        if (host->peekMessage(m, kNoWindow, 0, 0, PM_REMOVE))
            host->dispatchMessage(m);
        else
            host->waitUntil(host->tickCount() + 10);
    }

    pointerSteps = blinks = 0;
    const double cpu0 = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        Msg m;
        if (host->peekMessage(m, kNoWindow, 0, 0, PM_REMOVE)) {
            host->translateMessage(m);
            host->dispatchMessage(m);
        } else {
            host->waitForInput(true);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = cpuSeconds() - cpu0;
    const double percent = 100.0 * cpu / wall;
    std::printf("idle main loop: %.2f s wall, %.3f s CPU = %.2f %% of one core (target < 2 %%); "
                "%d pointer steps, %d blinks\n",
                wall, cpu, percent, pointerSteps, blinks);
    return percent < 2.0 ? 0 : 1;
}
