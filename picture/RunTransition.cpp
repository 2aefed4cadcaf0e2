// Drawing a transition: every piece is taken from the picture and drawn at
// the same place on the window and on the back buffer. What was drawn so far
// is shown at each wait; no message is taken until the transition is over.
#include "picture/PictureParts.h"

namespace picture {

namespace {

void copyPiece(plat::Picture* target, const plat::Picture& picture, const plat::Rect& r) {
    if (!target) return;
    const plat::CopyMode mode = target->copyMode;
    target->copyMode = plat::CopyMode::SrcCopy;
    target->copyRect(r, picture, r);
    target->copyMode = mode;
}

}  // namespace

void runTransition(Script& e, const plat::Picture& picture, const Transition& t) {
    plat::Picture* window = windowCanvas(e);
    plat::Picture* first = t.first == FirstTarget::Window ? window : &e.backBuffer;
    plat::Picture* second = t.first == FirstTarget::Window ? &e.backBuffer : window;
    StepPacer pacer(e.host);
    // The last step that waits shows its drawing at once: a transition's
    // span on the screen ends with it.
    size_t lastWait = t.steps.size();
    for (size_t i = 0; i < t.steps.size(); ++i)
        if (t.steps[i].waitMs > 0) lastWait = i;
    for (size_t i = 0; i < t.steps.size(); ++i) {
        const TransitionStep& step = t.steps[i];
        if (t.alternation == Alternation::StepByStep) {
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
    // The last pieces are on the screen when the command goes on.
    e.host.flush();
}

}  // namespace picture
