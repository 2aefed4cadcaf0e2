// The dither fade of a sprite sequence (type 10) with five 400 x 600 sprites
// and delay 0: the time its drawing takes, composing included, on the
// headless host (whose waits cost nothing). Prints the best and the median
// of several rounds, in wall-clock and CPU milliseconds; the target is
// under 30 ms.
#include "bench/CpuTime.h"
#include "engine/Operations.h"
#include "picture/Sequence.h"
#include "platform/headless/HeadlessHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Builds a test sprite whose red depends on the index, so the five differ. Blue is fixed at 0x40,
// so the pattern itself never equals lime; only the bands filled afterwards do.
plat::Picture sprite(int index) {
    plat::Picture p(400, 600);
    for (int y = 0; y < 600; ++y) {
        uint32_t* row = p.scanLine(y);
        // Each channel wraps at 256: for index 1, x = 50 gives red 390 & 0xFF = 134, and y = 100
        // gives green 300 & 0xFF = 44.
        for (int x = 0; x < 400; ++x) row[x] = 0xFF000000u | uint32_t((x * 7 + index * 40) & 0xFF) << 16 | uint32_t((y * 3) & 0xFF) << 8 | 0x40;
    }
    // Lime around the figure, as sprites come.
    p.brushColour = plat::clLime;
    // The two bands take 40 rows each and leave 520 rows of figure between them.
    p.fillRect({0, 0, 400, 40});
    p.fillRect({0, 560, 400, 600});
    return p;
}

// Wall-clock and CPU time of one run, over the same interval.
struct Figures {
    double wallMs, cpuMs;
};

// Fills the slots, composes and plays the fade once. Composing takes place in either case;
// composeToo only chooses whether the interval starts before or after it. The vector must hold at
// least five sprites.
Figures fadeOnce(Script& e, const std::vector<plat::Picture>& sprites, bool composeToo) {
    for (size_t i = 0; i < 5; ++i) {
        e.seqSlots[i].picture = sprites[i];
        // Steps of 100 make the 400-wide sprites overlap, and the last one ends at 800, the
        // screen's right edge.
        e.seqSlots[i].x = int32_t(i) * 100;
        e.seqSlots[i].y = 0;
        e.seqList[i] = &e.seqSlots[i];
    }
    // The null entry ends the list after the five slots.
    e.seqList[5] = nullptr;
    plat::Picture composite, strip;
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuSeconds();
    const SequencePlaces places = composeSequence(e, composite, strip);
    const auto fadeStart = std::chrono::steady_clock::now();
    const double fadeCpu = cpuSeconds();
    playSequenceEffect(e, places, 10, 0, composite, strip);
    const auto end = std::chrono::steady_clock::now();
    const double endCpu = cpuSeconds();
    if (composeToo)
        return {std::chrono::duration<double, std::milli>(end - start).count(), (endCpu - cpu) * 1000};
    return {std::chrono::duration<double, std::milli>(end - fadeStart).count(), (endCpu - fadeCpu) * 1000};
}

// Takes the runs by value, as it sorts them, and needs at least one. Sorting is by wall time, so
// the CPU figures printed are those of the same runs, not the lowest or median CPU times. With 25
// runs the median is index 12.
void report(const char* what, std::vector<Figures> runs) {
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.wallMs < b.wallMs; });
    const Figures best = runs.front(), median = runs[runs.size() / 2];
    std::printf("%-44s best %6.2f ms (cpu %6.2f)   median %6.2f ms (cpu %6.2f)\n", what, best.wallMs, best.cpuMs,
                median.wallMs, median.cpuMs);
}

}  // namespace

int main() {
    plat::HeadlessHost host(plat::HeadlessOptions{});
    Script e(host);
    plat::Window& window = host.createWindow(plat::WindowKind::Main);
    checkDisplay(e, window, 800, 600);
    e.backBuffer.brushColour = plat::rgb(30, 60, 90);
    e.backBuffer.fillRect({0, 0, 800, 600});
    window.canvas() = e.backBuffer;
    for (int i = 0; i < 8; ++i) {
        e.fadePatterns[size_t(i)].setSize(8, 8);
        // Pattern i is white in column i and black elsewhere, so the eight patterns together cover
        // each pixel once: p = 19 is column 3, row 2, white in pattern 3 only.
        for (int p = 0; p < 64; ++p)
            e.fadePatterns[size_t(i)].setPixel(p % 8, p / 8, p % 8 == i ? plat::clWhite : plat::clBlack);
    }
    std::vector<plat::Picture> sprites;
    for (int i = 0; i < 5; ++i) sprites.push_back(sprite(i));

    const int rounds = 25;
    std::vector<Figures> fade, whole;
    // The result is dropped, so first-time costs stay out of the figures.
    fadeOnce(e, sprites, false);  // warm up
    for (int r = 0; r < rounds; ++r) fade.push_back(fadeOnce(e, sprites, false));
    for (int r = 0; r < rounds; ++r) whole.push_back(fadeOnce(e, sprites, true));
    std::printf("type-10 fade, five 400 x 600 sprites, delay 0 (%d rounds)\n", rounds);
    report("the fade's eight steps", fade);
    report("composing the slots and the fade", whole);

    const uint32_t before = host.tickCount();
    // The slots still hold the pictures and places of the last fadeOnce; only the list is filled
    // again.
    for (size_t i = 0; i < 5; ++i) e.seqList[i] = &e.seqSlots[i];
    plat::Picture composite, strip;
    const SequencePlaces places = composeSequence(e, composite, strip);
    // With a delay the waits show up in the host's tick count: eight of 20 ms come to 160.
    playSequenceEffect(e, places, 10, 20, composite, strip);
    std::printf("with delay 20: %u virtual ms (eight waits)\n", host.tickCount() - before);
    return 0;
}
