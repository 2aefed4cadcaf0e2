// Mode 2 of the screen effects: the screen changes to a picture or to one
// colour with one of nine transitions. A picture taller than 600 or wider
// than 800 pixels is shown through an 800 x 600 window chosen by direction
// tokens (1: top or left end, -1: bottom or right end) and then scrolled.
#include "picture/PictureParts.h"
#include "platform/files/Codepage.h"
#include "platform/pixels/PictureBudget.h"

namespace picture {

namespace {

// The direction token of a tall or wide picture: the window it chooses and
// the scroll kind, or kind 0 when the token is neither 1 nor -1.
int readDirection(Script& e, plat::Picture& target, bool wide) {
    const plat::Picture& p = e.effectPicture;
    const int32_t direction = readNumber(e);
    if (direction == 1) {
        cutScreenWindow(target, p, 0, 0);
        return wide ? 3 : 1;
    }
    if (direction == -1) {
        cutScreenWindow(target, p, wide ? int64_t(p.width()) - kScreenW : 0, wide ? 0 : int64_t(p.height()) - kScreenH);
        return wide ? 4 : 2;
    }
    return 0;
}

}  // namespace

void screenTransition(Script& e) {
    const int32_t effect = readNumber(e);
    plat::Picture target = e.backBuffer;
    int kind = 0;
    std::string shownPicture;  // for the hook: the picture, when one was loaded

    // A look at the next token without taking it: a digit starts a colour.
    readToken(e, e.token, e.execState.scriptPos, 0, true);
    if (e.token[0] >= '0' && e.token[0] <= '9') {
        const int32_t r = readNumber(e), g = readNumber(e), b = readNumber(e);
        const plat::Colour colour = colourFromNumbers(r, g, b);
        e.host.traceEvent("effect", {{"mode", 2}, {"effect", effect}, {"colour", colourText(colour)}});
        const plat::Colour brush = target.brushColour;
        target.brushColour = colour;
        target.fillRect({0, 0, kScreenW, kScreenH});
        target.brushColour = brush;
    } else {
        const std::string name = readText(e);
        e.host.traceEvent("effect", {{"mode", 2}, {"effect", effect}, {"name", plat::cp932ToUtf8(name)}});
        if (loadMemberPicture(e, name, e.workStream, e.effectPicture)) {
            shownPicture = name;
            if (e.effectPicture.height() > kScreenH) kind = readDirection(e, target, false);
            if (e.effectPicture.width() > kScreenW) {
                const int wide = readDirection(e, target, true);
                if (wide != 0) kind = wide;
            }
            if (kind == 0) target = e.effectPicture;
        } else {
            // A picture that cannot be decoded shows as a blank screen. When
            // its header gave a size, the direction tokens that size asks for
            // are still read, so that the script stays in step.
            const plat::PictureFailure failure = plat::lastPictureFailure();
            target = plat::Picture(kScreenW, kScreenH);
            if (failure.height > kScreenH) readNumber(e);
            if (failure.width > kScreenW) readNumber(e);
        }
    }

    Transition transition;
    if (!readEffectTransition(e, effect, transition)) return;
    runTransition(e, target, transition);
    if (!shownPicture.empty() && e.hooks.pictureShown) e.hooks.pictureShown(e, shownPicture);
    if (kind != 0) interactiveScroll(e, kind);
}

}  // namespace picture
