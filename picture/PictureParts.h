// What the background command (2315) and the screen effects (19101) share:
// transitions described as steps of strips or tiles, the busy waits that pace
// them, the tile order, the 800 x 600 window cut from a large picture, and
// the pieces of the scroll phases. Other folders use engine/Operations.h.
#pragma once

#include "engine/Operations.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace picture {

constexpr int kScreenW = 800, kScreenH = 600;

// ---- transitions (StripOrders.cpp, RunTransition.cpp) -----------------------

// Which picture gets a step's pieces first. Every effect draws on the window
// first, except effect 0, which draws on the back buffer first.
enum class FirstTarget { Window, BackBuffer };
// How a step's pieces alternate between the two targets: each piece on both
// before the next, or all pieces on the first target, then all on the other.
enum class Alternation { PieceByPiece, StepByStep };

struct TransitionStep {
    std::vector<plat::Rect> pieces;  // taken from the picture and drawn at the same place
    uint32_t waitMs = 0;             // the busy wait after the step (0: none)
};

struct Transition {
    std::vector<TransitionStep> steps;
    FirstTarget first = FirstTarget::Window;
    Alternation alternation = Alternation::PieceByPiece;
};

enum class Axis { Rows, Columns };

// One step with the whole screen, no wait.
Transition wholeScreen(FirstTarget first);
// Pairs from both ends: for r = 0, 2, 4, ... below the axis length (600 rows
// or 800 columns), line r and its mirror (length - 1 - r); a wait of `waitMs`
// after each step whose r is a multiple of `waitEvery` (a multiple of 0 is
// only 0 itself).
Transition pairsFromBothEnds(Axis axis, int64_t waitEvery, uint32_t waitMs);
// Blinds: 16 passes; pass p draws lines p, p + 16, ... of each axis in
// `axes` in turn; `waitMs` after each pass.
Transition blinds(const std::vector<Axis>& axes, uint32_t waitMs);
// Bands of 16 lines, each band one step behind the one before it: step t
// draws line 16 (t - i) + i for i = 0 ... min(t, 15), skipping lines beyond
// the screen; `steps` steps with `waitMs` after each. Mirrored, each line l
// is drawn at (length - 1 - l) instead.
Transition bands(Axis axis, int steps, bool mirrored, uint32_t waitMs);
// 1200 tiles of 16 x 16 in the table's order; a wait of `waitMs` after each
// tile whose number is a multiple of `waitEvery`.
Transition tiles(const std::array<int16_t, 1200>& order, int waitEvery, uint32_t waitMs);

// Draws the transition from `picture` onto the window and the back buffer,
// waiting after each step as it says. Nothing is taken from the message queue.
void runTransition(Script& e, const plat::Picture& picture, const Transition& t);

// ---- covered areas (CoveredArea.cpp) -------------------------------------------

// The pixels of a width x height area that rectangles cover, a bit each:
// where nothing sees a transition's steps, its pieces are gathered here and
// each target gets the picture once where they cover.
struct CoveredArea {
    int width = 0, height = 0;
    size_t rowWords = 0;          // 64-bit words a row
    std::vector<uint64_t> bits;   // bit x % 64 of word x / 64 of a row
};

CoveredArea coveredArea(int width, int height);
// Adds a rectangle as copyRect takes it (right left of left is the same
// area), clipped to the area.
void cover(CoveredArea& area, const plat::Rect& r);
// Calls `covered` with rectangles that together are the covered pixels,
// each once: runs of a row, rows with the same runs taken together.
void forEachCovered(const CoveredArea& area, const std::function<void(const plat::Rect&)>& covered);

// ---- waits (BusyWait.cpp) --------------------------------------------------------

// Paces the steps of one transition: each wait ends `ms` after the end of the
// one before it, so the time spent drawing between two waits does not add up.
class StepPacer {
public:
    explicit StepPacer(plat::Host& host);
    // Shows what was drawn, then waits without taking messages.
    void wait(uint32_t ms);
    // The same for a step that is not the last: a window may show its
    // drawing with the next ones (see Host::busyWaitPaced).
    void waitPaced(uint32_t ms);

private:
    uint32_t advance(uint32_t ms);  // the time left to the step's deadline

    plat::Host& host_;
    uint32_t deadline_;
};

// A busy wait of `ms` milliseconds times the time scale; nothing when the
// product is 0 or less.
uint32_t scaledWait(const Script& e, int64_t ms);

// ---- tile order (TileOrder.cpp) -------------------------------------------------

// The first 1200 signed 16-bit cell numbers of "bindat.dat" from the
// stream's start. A table that ends early leaves its missing entries at
// their own tile number.
std::array<int16_t, 1200> readTileOrder(plat::MemoryStream& stream);
// The 16 x 16 square of cell v: 40 cells a row from the top left.
plat::Rect tileRect(int16_t v);

// ---- pictures (Screens.cpp) -------------------------------------------------------

// The main window's canvas, or null when there is no main window.
plat::Picture* windowCanvas(Script& e);
// Whether a right click opens the main window's popup menu.
void setAutoPopup(Script& e, bool on);
// Copies the 800 x 600 area of `source` whose top left is (left, top) onto
// the whole of `screen`; only the part inside `source` is copied.
void cutScreenWindow(plat::Picture& screen, const plat::Picture& source, int64_t left, int64_t top);
// Draws `picture` at (x, y) with SRCCOPY, whatever the target's copy mode;
// coordinates far outside the target draw nothing.
void drawAt(plat::Picture& target, const plat::Picture& picture, int64_t x, int64_t y);
// The colour r + 256 g + 65536 b from the low byte of each number.
plat::Colour colourFromNumbers(int32_t r, int32_t g, int32_t b);
// "#rrggbb", for the trace.
std::string colourText(plat::Colour c);
// Reads the next argument token; returns its number.
int32_t readNumber(Script& e);
// Reads the next argument token into e.token and returns it as text.
std::string readText(Script& e);

// ---- scroll phases (Scroll.cpp, PointerControl.cpp, DrainMessages.cpp) ------------

// A picture scrolled along one axis of the window: P is where it is drawn
// (0 shows its top or left edge, L - E its bottom or right edge).
struct Scroll {
    bool horizontal = false;
    int64_t length = kScreenH;  // L: 600 or 800
    int64_t extent = 0;         // E: the picture's height or width
    int64_t pos = 0;            // P
    bool drawn = false;         // something was drawn on the window yet
    int64_t drawnPos = 0;       // where it was drawn last

    // After a move: P at or beyond either edge is set onto it; true then.
    bool reachEdge();
};

// Whether the scroll loops drain messages after a move from `from` to `to`:
// when P lands on or passes a multiple of 80. A loop paced by frames moves
// several pixels at a time, so P seldom lands on one exactly.
bool drainPointPassed(int64_t from, int64_t to);
// The axis, L and E for `picture`: horizontal when `horizontal` is true.
Scroll makeScroll(const plat::Picture& picture, bool horizontal);
// Draws the picture on the window at P when P differs from the last place
// drawn (or nothing was drawn yet).
void drawScrolled(Script& e, const plat::Picture& picture, Scroll& s);
// Draws the picture at P on the back buffer.
void drawScrolledOnBackBuffer(Script& e, const plat::Picture& picture, const Scroll& s);

// Takes every queued message and dispatches it; a Ctrl key-down first turns
// inputMode into 4 (the old value goes to prevInputMode).
void drainMessages(Script& e);

// The pointer's neutral point and dead zones of a pointer control.
struct PointerRule {
    int neutralX, neutralY;
    int deadZoneVertical;    // |d| below this: no movement
    int deadZoneHorizontal;
};
// Pointer control: the picture moves at -0.005 x d pixels per millisecond
// while the pointer is d pixels from the neutral point along the axis, until
// a key or a mouse button is pressed on the main window. `t` is the tick
// count of the last turn; on return P holds the final place (truncated).
void pointerControl(Script& e, const plat::Picture& picture, Scroll& s, const PointerRule& rule, uint32_t& t);

// ---- the background command (BackgroundTransitions.cpp, BackgroundScroll.cpp) ----

// The transition of effect `effect`; an effect not in the table draws nothing.
Transition backgroundTransition(Script& e, int32_t effect);
// The scroll phase after the transition, for a mode other than 0.
void backgroundScroll(Script& e, const plat::Picture& source, int32_t mode, int32_t offset);

// ---- the screen effects (Flash.cpp, ScreenTransition.cpp, EffectTransitions.cpp,
// EffectScroll.cpp) ------------------------------------------------------------------

void flash(Script& e, const plat::Picture& savedScreen);
void screenTransition(Script& e);
// Reads the arguments of effect `effect` and gives its transition; false for
// an effect not in the table (nothing is drawn, no scroll follows).
bool readEffectTransition(Script& e, int32_t effect, Transition& out);
// The scroll of effectPicture: kinds 1 to 4 (top, bottom, left, right).
void interactiveScroll(Script& e, int kind);
void fixedDistanceScroll(Script& e, int kind, int32_t start, int32_t distance);
void effectScroll(Script& e);

}  // namespace picture
