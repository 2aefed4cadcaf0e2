// A choice menu: the rows of one option name stacked down the left side of
// the screen, each over a tinted copy of the background.
#include "platform/files/Codepage.h"
#include "text/Choices.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kLeft = 72;       // every line's left edge
constexpr int kTop = 80;        // line k's top is kTop + kLineStep * k
constexpr int kLineStep = 80;
constexpr size_t kMaxLines = 5;

// Builds a row's three looks at line top `top` and draws its normal look.
void layOutLine(Script& e, rgnpack& row, int top, plat::Picture& a, plat::Picture& b) {
    const plat::Picture& frame = e.choicePicture;
    const int w = frame.width(), h = frame.height();
    row.hitRect = {kLeft, top, kLeft + w, top + h};
    row.drawX = kLeft;
    row.drawY = top;
    row.offPicture = frame;
    row.onPicture = frame;

    // The plain background first; the two looks are tinted copies of it.
    a.copyMode = plat::CopyMode::SrcCopy;
    a.copyRect({0, 0, w, h}, e.backBuffer, {kLeft, top, kLeft + w, top + h});
    b = a;
    row.underPicture = a;
    row.underPicture.transparent = false;
    tintChoiceLooks(a, b);

    row.offPicture.setTransparentColour(plat::clLime);
    row.offPicture.transparent = true;
    row.onPicture.setTransparentColour(plat::clLime);
    row.onPicture.transparent = true;
    a.draw(0, 0, row.offPicture);
    b.draw(0, 0, row.onPicture);
    row.offPicture = a;
    row.onPicture = b;

    // Written twice, one pixel apart, to thicken the strokes.
    for (plat::Picture* look : {&row.offPicture, &row.onPicture}) {
        look->brushClear = true;
        look->font = plat::Font{plat::cp932("ＭＳ明朝"), 22, plat::clWhite};
        look->textOut(10, 17, row.text);
        look->textOut(11, 17, row.text);
    }

    const plat::CopyMode mode = e.backBuffer.copyMode;
    e.backBuffer.copyMode = plat::CopyMode::SrcCopy;
    e.backBuffer.draw(row.hitRect.left, row.hitRect.top, row.offPicture);
    e.backBuffer.copyMode = mode;
    row.onPicture.transparent = false;
    row.offPicture.transparent = false;
    row.active = true;
}

}  // namespace

void showChoices(Script& e, bool withCloseFlag) {
    setInputMode(e, 2);
    int32_t order[kMaxLines] = {0, 1, 2, 3, 4};
    // The work pictures: 24-bit copies of the frame.
    plat::Picture a = e.choicePicture, b = e.choicePicture;
    a.transparent = b.transparent = false;

    ExeScr& x = e.execState;
    x.scriptPos = readToken(e, e.token, x.scriptPos, 0, true);
    const size_t nameLength = std::min(strnlen(e.token, sizeof e.token), sizeof e.argText[0] - 1);
    std::memcpy(e.argText[0], e.token, nameLength);
    e.argText[0][nameLength] = 0;
    const std::string name(e.argText[0], nameLength);
    x.scriptPos = readToken(e, e.token, x.scriptPos, 0, true);
    const int32_t orderFlag = tokenNumber(e.token);

    // The first five rows in use with the name, in row order.
    rgnpack* rows[kMaxLines] = {};
    int32_t rowIndex[kMaxLines] = {};
    int32_t n = 0;
    for (size_t i = 0; i < e.rgnTable.size() && n < int32_t(kMaxLines); ++i) {
        rgnpack& row = e.rgnTable[i];
        if (!row.inUse || row.name != name) continue;
        rows[n] = &row;
        rowIndex[n] = static_cast<int32_t>(i);
        ++n;
    }
    if (orderFlag == 0) shuffleOrder(e, order, 0, n - 1, n);

    std::vector<plat::Json> shown;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t r = order[k];
        layOutLine(e, *rows[r], kTop + kLineStep * k, a, b);
        shown.emplace_back(rowIndex[r]);
    }
    e.host.traceEvent("choice", {{"name", plat::cp932ToUtf8(name)}, {"rows", plat::Json::array(std::move(shown))}});

    if (withCloseFlag) {
        x.scriptPos = readToken(e, e.token, x.scriptPos, 0, true);
        if (tokenNumber(e.token) == 1 && e.textWindowShown) closeTextWindow(e);
    }
    present(e);
    if (e.hooks.choiceShown) {
        std::vector<std::string> lines;
        for (int32_t k = 0; k < n; ++k) lines.push_back(rows[order[k]]->text);
        e.hooks.choiceShown(e, name, lines);
    }

    // An option already under the pointer lights up at once.
    pointerStep(e);
}
