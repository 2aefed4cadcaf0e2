// The transitions of the background command (2315) and of the screen
// effects (19101 mode 2): at every wait the window and the back buffer are
// compared with a model that applies each effect's strips or tiles in their
// order, and the waits are compared one by one.
#include "tests/picture/PictureFixture.h"
#include "tests/support/Pixels.h"

#include <cstring>
#include <set>

namespace {

using mt::samePixels;
using picturetest::PictureTest;
using plat::Picture;
using plat::Rect;

// Builds a list of steps for each effect, each step naming the strips or tiles to copy and the
// wait after them, then runs the real command and replays the list beside it. The fixture hooks
// the host's wait: when the command waits, the model moves on to its next step that has a wait,
// and the two lengths must agree, as must the pictures if the host looks. Steps without a wait are
// folded into the following one. The tests write the picture and the tile table before the run,
// since the commands take them from the game folder.
Rect row(int r) { return {0, r, 800, r + 1}; }
Rect col(int c) { return {c, 0, c + 1, 600}; }
// Cells count in reading order, 40 to a row, so 1199 ends the 640 x 480 area. Division truncates
// towards zero: -1 gives x -16, y 0, wholly left of the screen, while 1230 gives x 480, y 480,
// still on it.
Rect tile(int v) {
    const int x = (v % 40) * 16, y = (v / 40) * 16;
    return {x, y, x + 16, y + 16};
}

// The pieces are copied first and the wait follows. A wait of 0 means no wait at all, so the step
// becomes visible together with the next one that waits.
struct Step {
    std::vector<Rect> pieces;
    uint32_t wait = 0;
};
using Model = std::vector<Step>;

// ---- the orders, written out as the effects are described ----------------------

Model bothEnds(bool rows, int every, uint32_t wait) {
    Model m;
    const int n = rows ? 600 : 800;
    // Even lines come from the near edge and odd ones from the far edge, so the two combs pass
    // through each other and fill each line once: of 600 rows, r = 0 gives 0 and 599, r = 598
    // gives 598 and 1.
    for (int r = 0; r < n; r += 2) {
        // With every = 4 the pairs at r = 0, 4, 8 and so on wait, which is every second pair. Zero
        // needs its own branch because r % 0 is undefined; then the first pair alone waits.
        const bool waits = every == 0 ? r == 0 : r % every == 0;
        m.push_back({{rows ? row(r) : col(r), rows ? row(n - 1 - r) : col(n - 1 - r)}, waits ? wait : 0});
    }
    return m;
}

Model passes(bool columns, bool rows, uint32_t wait) {
    Model m;
    // Pass p draws line p of each group of 16. As 600 is not a multiple of 16, passes 0 to 7 draw
    // 38 rows and passes 8 to 15 draw 37; columns come to 50 in each pass.
    for (int p = 0; p < 16; ++p) {
        Step s{{}, wait};
        if (columns)
            for (int c = p; c < 800; c += 16) s.pieces.push_back(col(c));
        if (rows)
            for (int r = p; r < 600; r += 16) s.pieces.push_back(row(r));
        m.push_back(s);
    }
    return m;
}

Model bandsOf(bool rows, int steps, bool mirrored, uint32_t wait) {
    Model m;
    const int n = rows ? 600 : 800;
    for (int t = 0; t < steps; ++t) {
        Step s{{}, wait};
        for (int i = 0; i <= 15 && t - i >= 0; ++i) {
            int at = 16 * (t - i) + i;
            // The bound is tested before mirroring, so both directions drop the same strips. The
            // last row appears at step 51 and the last column at step 64; the steps left up to 54
            // or 66 draw nothing but still wait.
            if (at >= n) continue;
            if (mirrored) at = n - 1 - at;
            s.pieces.push_back(rows ? row(at) : col(at));
        }
        m.push_back(s);
    }
    return m;
}

Model tilesOf(const std::vector<int16_t>& order, int every, uint32_t wait) {
    Model m;
    // The order must hold at least 1200 entries. The first tile already waits, then each tile
    // whose position is a multiple of `every`: 10 gives 120 waits.
    for (int n = 0; n < 1200; ++n) m.push_back({{tile(order[size_t(n)])}, n % every == 0 ? wait : 0});
    return m;
}

// ---- fixtures -------------------------------------------------------------------

uint32_t patternAt(int x, int y) { return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | uint32_t(0x80 + (x >> 8) + 4 * (y >> 8)); }

// No two positions share a colour, so a strip copied from or to the wrong place differs. At (300,
// 260) red is 0x2C, green 0x04 and blue 0x85.
Picture patternPicture() {
    Picture p(800, 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const uint32_t c = patternAt(x, y);
            p.setPixel(x, y, plat::rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF));
        }
    return p;
}

// Each entry is 16 bits, low byte first: 1230 becomes CE 04 and -1 becomes FF FF.
mt::Bytes tileTable(const std::vector<int16_t>& order) {
    mt::Bytes b;
    for (int16_t v : order) {
        b.push_back(static_cast<uint8_t>(v & 0xFF));
        b.push_back(static_cast<uint8_t>((uint16_t(v) >> 8) & 0xFF));
    }
    return b;
}

// A scrambled order with cells outside 0...1199 among them.
std::vector<int16_t> scrambledOrder() {
    std::vector<int16_t> order;
    for (int n = 0; n < 1200; ++n) order.push_back(static_cast<int16_t>((n * 7) % 1200));
    // 7 and 1200 share no factor, so the list named each cell once until here. The four
    // replacements drop cells 21, 119, 280 and 287, which therefore keep the old picture to the
    // end.
    order[3] = -1;
    order[17] = 1230;  // below the 640 x 480 area, still on the screen
    order[40] = 32767;
    order[41] = -32768;
    return order;
}

struct Case {
    const char* what;
    bool background;   // 2315, else 19101
    std::string args;  // after the opcode
    Model model;
    uint32_t oldColour = 0x000000;
};

class Transitions : public PictureTest {
protected:
    // Runs the command from a black (or oldColour) screen and checks the
    // waits against the model, and the screen at every wait when the host
    // looks at it (else only where the transition ends).
    void check(const Case& c, const Picture& revealed, bool seen = true) {
        SCOPED_TRACE(std::string(c.what) + (seen ? "" : ", steps not seen"));
        host.looks = seen;
        showColour(c.oldColour);
        // The model starts from the real back buffer, so cells that no step touches are compared
        // with the old colour.
        Picture expected = e->backBuffer;
        size_t next = 0;  // next model step to apply
        auto advanceToWait = [&]() -> uint32_t {
            // Applies steps up to and including the next one that waits. Once the model is used up
            // it returns 0, so a surplus wait of the command fails the comparison.
            while (next < c.model.size()) {
                const Step& s = c.model[next++];
                for (const Rect& r : s.pieces) expected.copyRect(r, revealed, r);
                if (s.wait > 0) return s.wait;
            }
            return 0;
        };
        int waitNo = 0, mismatches = 0;
        host.waits.clear();
        host.onWait = [&](uint32_t ms) {
            const uint32_t want = advanceToWait();
            ++waitNo;
            if (ms != want || (seen && (!samePixels(screen(), expected) || !samePixels(e->backBuffer, expected)))) {
                // Three reports are enough to locate an error; the model still advances at later
                // waits.
                if (++mismatches <= 3)
                    ADD_FAILURE() << "wait " << waitNo << ": " << ms << " ms (model " << want << " ms)"
                                  << (samePixels(screen(), expected) ? "" : ", window differs")
                                  << (samePixels(e->backBuffer, expected) ? "" : ", back buffer differs");
            }
        };
        const uint32_t start = host.tickCount();
        run(c.background ? cmdShowBackground : cmdScreenEffect, c.args);
        // The lambda refers to locals of this call, so it must not outlive it.
        host.onWait = nullptr;
        // Steps after the last wait are applied here, such as the 299 pairs that follow the single
        // wait of an effect with g 0.
        advanceToWait();
        EXPECT_EQ(advanceToWait(), 0u) << "the model has waits left";

        uint32_t total = 0, waits = 0;
        for (const Step& s : c.model)
            if (s.wait > 0) {
                total += s.wait;
                ++waits;
            }
        EXPECT_EQ(host.waits.size(), waits);
        // The clock may advance by the waits alone: 1200 tiles with 5 ms at every 20th make 60
        // waits and 300 ms.
        EXPECT_EQ(host.tickCount() - start, total);
        EXPECT_TRUE(samePixels(screen(), expected)) << "final window";
        EXPECT_TRUE(samePixels(e->backBuffer, expected)) << "final back buffer";
    }
    void check(const Case& c) {
        check(c, c.args.find("pic.bmp") != std::string::npos ? patternPicture() : Picture(800, 600));
    }
};

// Every effect of both commands; the tiles in `order`.
std::vector<Case> everyEffect(const std::vector<int16_t>& order) {
    // The two commands number the effects differently: 3 and 5 are rows in 2315 but columns in
    // 19101, and 4 and 6 the reverse. For 19101 effects 1 and 2, g counts pairs, hence every = 2 *
    // g. An empty model demands that an unknown effect neither waits nor changes the screen.
    return {
        {"2315 effect 0", true, "pic.bmp;0;0", {{{Rect{0, 0, 800, 600}}, 0}}},
        {"2315 effect 1", true, "pic.bmp;1;0", bothEnds(true, 4, 8)},
        {"2315 effect 2", true, "pic.bmp;2;0", bothEnds(false, 4, 6)},
        {"2315 effect 3", true, "pic.bmp;3;0", passes(false, true, 40)},
        {"2315 effect 4", true, "pic.bmp;4;0", passes(true, false, 40)},
        {"2315 effect 5", true, "pic.bmp;5;0", bandsOf(true, 54, false, 25)},
        {"2315 effect 6", true, "pic.bmp;6;0", bandsOf(false, 66, false, 20)},
        {"2315 effect 7", true, "pic.bmp;7;0", passes(true, true, 50)},
        {"2315 effect 8", true, "pic.bmp;8;0", passes(false, true, 10)},
        {"2315 effect 100", true, "pic.bmp;100;0", tilesOf(order, 10, 2)},
        {"2315 effect 9", true, "pic.bmp;9;0", {}},
        {"2315 effect -3", true, "pic.bmp;-3;0", {}},
        {"19101 effect 0", false, "2;0;pic.bmp", {{{Rect{0, 0, 800, 600}}, 0}}},
        {"19101 effect 1, g 1", false, "2;1;pic.bmp;1", bothEnds(true, 2, 10)},
        {"19101 effect 1, g 3", false, "2;1;pic.bmp;3", bothEnds(true, 6, 10)},
        {"19101 effect 1, g 0", false, "2;1;pic.bmp;0", bothEnds(true, 0, 10)},
        {"19101 effect 2, g 2", false, "2;2;pic.bmp;2", bothEnds(false, 4, 10)},
        {"19101 effect 2, g 0", false, "2;2;pic.bmp;0", bothEnds(false, 0, 10)},
        {"19101 effect 3", false, "2;3;pic.bmp;20", passes(true, false, 20)},
        {"19101 effect 4", false, "2;4;pic.bmp;15", passes(false, true, 15)},
        {"19101 effect 5, direction 1", false, "2;5;pic.bmp;7;1", bandsOf(false, 66, false, 7)},
        {"19101 effect 5, direction 0", false, "2;5;pic.bmp;7;0", bandsOf(false, 66, true, 7)},
        {"19101 effect 6, direction 1", false, "2;6;pic.bmp;9;1", bandsOf(true, 54, false, 9)},
        {"19101 effect 6, direction -1", false, "2;6;pic.bmp;9;-1", bandsOf(true, 54, true, 9)},
        {"19101 effect 7", false, "2;7;pic.bmp;11", passes(true, true, 11)},
        {"19101 effect 8", false, "2;8;pic.bmp;5", tilesOf(order, 20, 5)},
        {"19101 effect 9", false, "2;9;pic.bmp;5", {}},
        {"19101 effect 3 with a negative delay", false, "2;3;pic.bmp;-20", passes(true, false, 0)},
        // 2, 3, 0, 0, 0, 20: black vertical blinds over a white screen.
        {"19101 colour blinds", false, "2;3;0;0;0;20", passes(true, false, 20), 0xFFFFFF},
    };
}

TEST_F(Transitions, EveryEffectRevealsItsStripsAndTilesInOrderWithItsWaits) {
    const Picture pattern = patternPicture();
    mt::Bytes bmp = mt::makeBmp(800, 600, [](int x, int y) { return patternAt(x, y); });
    writeFile("pic.bmp", bmp);          // a loose file of the game folder (2315)
    writeFile("CGDATA/pic.bmp", bmp);   // the loose file loadMember finds (19101)
    const std::vector<int16_t> order = scrambledOrder();
    writeFile("CGDATA/bindat.dat", tileTable(order));
    for (const Case& c : everyEffect(order)) check(c);
}

// A host that does not look at the waits (a headless run) gets only where
// each transition ends, after the same waits; the tile order leaves cells
// out, and a picture smaller than the screen is revealed only where it
// reaches.
TEST_F(Transitions, StepsNobodySeesEndWhereSeenStepsDoAfterTheSameWaits) {
    writeFile("pic.bmp", mt::makeBmp(800, 600, [](int x, int y) { return patternAt(x, y); }));
    writeFile("CGDATA/pic.bmp", mt::makeBmp(800, 600, [](int x, int y) { return patternAt(x, y); }));
    const std::vector<int16_t> order = scrambledOrder();
    writeFile("CGDATA/bindat.dat", tileTable(order));
    const Picture pattern = patternPicture(), blank(800, 600);
    for (const Case& c : everyEffect(order)) check(c, c.args.find("pic.bmp") != std::string::npos ? pattern : blank, false);

    writeFile("CGDATA/small.bmp", mt::makeBmp(333, 250, [](int x, int y) { return patternAt(x, y); }));
    Picture small(333, 250);
    // Cuts the pattern to 333 x 250, the same pixels as the file. The models stay those of a full
    // screen, so a small picture must not shorten the waits.
    small.draw(0, 0, pattern);
    for (const Case& c : std::vector<Case>{
             {"a small picture in columns", false, "2;3;small.bmp;20", passes(true, false, 20)},
             {"a small picture in tiles", false, "2;8;small.bmp;5", tilesOf(order, 20, 5)},
             {"a small picture in bands", false, "2;5;small.bmp;7;0", bandsOf(false, 66, true, 7)},
         }) {
        check(c, small, true);
        check(c, small, false);
    }
}

TEST_F(Transitions, AShortTileTableNamesTheRestInReadingOrder) {
    writeFile("pic.bmp", mt::makeBmp(800, 600, [](int x, int y) { return patternAt(x, y); }));
    std::vector<int16_t> listed;
    for (int n = 0; n < 50; ++n) listed.push_back(static_cast<int16_t>(1199 - n));
    mt::Bytes table = tileTable(listed);
    table.push_back(0x07);  // half an entry: not a number
    writeFile("CGDATA/bindat.dat", table);
    std::vector<int16_t> order;
    // Positions from 50 on name their own number. Cells 1150 to 1199 thus come twice and cells 0
    // to 49 never appear.
    for (int n = 0; n < 1200; ++n) order.push_back(static_cast<int16_t>(n < 50 ? 1199 - n : n));
    check({"short table", true, "pic.bmp;100;0", tilesOf(order, 10, 2)});

    // The second check holds only if the table is read again for each run.
    writeFile("CGDATA/bindat.dat", {});
    std::vector<int16_t> reading;
    for (int n = 0; n < 1200; ++n) reading.push_back(static_cast<int16_t>(n));
    check({"empty table", true, "pic.bmp;100;0", tilesOf(reading, 10, 2)});
}

TEST_F(Transitions, TheTimeScaleStretchesTheBackgroundWaitsButNotTheTileSleeps) {
    writeFile("pic.bmp", mt::makeBmp(800, 600, [](int x, int y) { return patternAt(x, y); }));
    writeFile("CGDATA/bindat.dat", mt::makeTileOrder());
    e->timeScale = 3;
    // 40 ms times 3 is 120 ms, while the tile effect below keeps its 2 ms.
    check({"effect 3 at scale 3", true, "pic.bmp;3;0", passes(false, true, 120)});
    std::vector<int16_t> reading;
    for (int n = 0; n < 1200; ++n) reading.push_back(static_cast<int16_t>(n));
    check({"effect 100 at scale 3", true, "pic.bmp;100;0", tilesOf(reading, 10, 2)});
}

TEST_F(Transitions, EffectNinetyNineIsOneToSevenAndTheTraceSaysWhich) {
    writeFile("pic.bmp", mt::makeSolidBmp(800, 600, 0x336699));
    // With this seed the first eight draws already give every effect.
    seedRandom(*e, 35);
    std::set<int> seen;
    for (int i = 0; i < 20; ++i) run(cmdShowBackground, "pic.bmp;99;0");
    for (const std::string& line : traceLines("background")) {
        const size_t at = line.find("\"effect\":");
        ASSERT_NE(at, std::string::npos) << line;
        // The offset 9 is the length of the key with its quotes and colon, and atoi stops at the
        // first character after the number.
        const int effect = std::atoi(line.c_str() + at + 9);
        EXPECT_GE(effect, 1) << line;
        EXPECT_LE(effect, 7) << line;
        seen.insert(effect);
        EXPECT_NE(line.find("\"name\":\"pic.bmp\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"mode\":0"), std::string::npos) << line;
    }
    EXPECT_EQ(seen.size(), 7u);
}

}  // namespace
