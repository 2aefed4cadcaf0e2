// Drawing a transition: every piece is taken from the picture and drawn at
// the same place on the window and on the back buffer. What was drawn so far
// is shown at each wait; no message is taken until the transition is over.
#include "picture/PictureParts.h"

#include <algorithm>

namespace picture {

namespace {

void copyPiece(plat::Picture* target, const plat::Picture& picture, const plat::Rect& r) {
    if (!target) return;
    const plat::CopyMode mode = target->copyMode;
    target->copyMode = plat::CopyMode::SrcCopy;
    target->copyRect(r, picture, r);
    target->copyMode = mode;
}

// The area the pieces can reach on either target: where nothing sees the
// steps, they are gathered there.
CoveredArea reachableArea(const plat::Picture& picture, const plat::Picture* first, const plat::Picture* second) {
    int width = 0, height = 0;
    for (const plat::Picture* target : {first, second}) {
        if (!target) continue;
        width = std::max(width, target->width());
        height = std::max(height, target->height());
    }
    return coveredArea(std::min(width, picture.width()), std::min(height, picture.height()));
}

}  // namespace

void runTransition(Script& e, const plat::Picture& picture, const Transition& t) {
    plat::Picture* window = windowCanvas(e);
    plat::Picture* first = t.first == FirstTarget::Window ? window : &e.backBuffer;
    plat::Picture* second = t.first == FirstTarget::Window ? &e.backBuffer : window;
    // Where nothing sees the steps (a headless run), the waits pass as they
    // would and each target gets the picture once, where the pieces cover:
    // piece by piece, a column transition goes over the whole screen sixteen
    // times, and the screen ends the same.
    const bool seen = e.host.showsBusyWaits();
    CoveredArea covered = seen ? CoveredArea{} : reachableArea(picture, first, second);
    StepPacer pacer(e.host);
    // The last step that waits shows its drawing at once: a transition's
    // span on the screen ends with it.
    size_t lastWait = t.steps.size();
    for (size_t i = 0; i < t.steps.size(); ++i)
        if (t.steps[i].waitMs > 0) lastWait = i;
    for (size_t i = 0; i < t.steps.size(); ++i) {
        const TransitionStep& step = t.steps[i];
        if (!seen) {
            for (const plat::Rect& r : step.pieces) cover(covered, r);
        } else if (t.alternation == Alternation::StepByStep) {
            for (const plat::Rect& r : step.pieces) copyPiece(first, picture, r);
            for (const plat::Rect& r : step.pieces) copyPiece(second, picture, r);
        } else {
            for (const plat::Rect& r : step.pieces) {
                copyPiece(first, picture, r);
                copyPiece(second, picture, r);
            }
        }
        if (step.waitMs == 0) continue;
        if (i == lastWait)
            pacer.wait(step.waitMs);
        else
            pacer.waitPaced(step.waitMs);
    }
    if (!seen)
        for (plat::Picture* target : {first, second})
            forEachCovered(covered, [&](const plat::Rect& r) { copyPiece(target, picture, r); });
    // The last pieces are on the screen when the command goes on.
    e.host.flush();
}

}  // namespace picture
