// The orders in which the transitions reveal a picture: strips one pixel
// wide (rows or columns) or 16 x 16 tiles, grouped into the steps that the
// waits separate.
#include "picture/PictureParts.h"

namespace picture {

namespace {

int axisLength(Axis axis) { return axis == Axis::Rows ? kScreenH : kScreenW; }

plat::Rect line(Axis axis, int at) {
    if (axis == Axis::Rows) return {0, at, kScreenW, at + 1};
    return {at, 0, at + 1, kScreenH};
}

}  // namespace

Transition wholeScreen(FirstTarget first) {
    Transition t;
    t.first = first;
    t.steps.push_back({{plat::Rect{0, 0, kScreenW, kScreenH}}, 0});
    return t;
}

Transition pairsFromBothEnds(Axis axis, int64_t waitEvery, uint32_t waitMs) {
    Transition t;
    const int n = axisLength(axis);
    for (int r = 0; r < n; r += 2) {
        // r is a multiple of 0 only when it is 0 itself: no division.
        const bool waits = waitEvery == 0 ? r == 0 : r % waitEvery == 0;
        t.steps.push_back({{line(axis, r), line(axis, n - 1 - r)}, waits ? waitMs : 0});
    }
    return t;
}

Transition blinds(const std::vector<Axis>& axes, uint32_t waitMs) {
    Transition t;
    for (int p = 0; p < 16; ++p) {
        TransitionStep step;
        for (Axis axis : axes)
            for (int at = p; at < axisLength(axis); at += 16) step.pieces.push_back(line(axis, at));
        step.waitMs = waitMs;
        t.steps.push_back(std::move(step));
    }
    return t;
}

Transition bands(Axis axis, int steps, bool mirrored, uint32_t waitMs) {
    Transition t;
    const int n = axisLength(axis);
    for (int s = 0; s < steps; ++s) {
        TransitionStep step;
        for (int i = 0; i < 16 && 16 * (s - i) >= 0; ++i) {
            const int at = 16 * (s - i) + i;
            if (at >= n) continue;
            step.pieces.push_back(line(axis, mirrored ? n - 1 - at : at));
        }
        step.waitMs = waitMs;
        t.steps.push_back(std::move(step));
    }
    return t;
}

Transition tiles(const std::array<int16_t, 1200>& order, int waitEvery, uint32_t waitMs) {
    Transition t;
    for (int n = 0; n < 1200; ++n) t.steps.push_back({{tileRect(order[n])}, n % waitEvery == 0 ? waitMs : 0});
    return t;
}

}  // namespace picture
