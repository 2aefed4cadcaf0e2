// The pointer timer's quiet check: whenever it says a step would change
// nothing, a step indeed changes nothing (so a waiting game may sleep
// through it), and it never holds where a step would enter or leave a
// region, refresh the hover state, or see the pointer elsewhere.
#include "tests/engine/EngineFixture.h"

namespace {

using enginetest::EngineTest;

// What a pointer step can change.
struct Snapshot {
    std::vector<bool> hovered;
    std::string hoverName;
    bool hoverValid;
    int32_t hoverIndex, pointerX, pointerY;
    uint64_t screen;
    bool operator==(const Snapshot&) const = default;
};

class QuietPointer : public EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(checkOn(1024, 768, 32));
        host.clientOffset(dx, dy);
    }
    // An active region at client (x, y) of 40 x 20.
    rgnpack& region(int index, int x, int y) {
        rgnpack& row = e->rgnTable[size_t(index)];
        row.inUse = row.active = true;
        row.name = "r" + std::to_string(index);
        row.hitRect = {x, y, x + 39, y + 19};
        row.drawX = x;
        row.drawY = y;
        row.onPicture.setSize(40, 20);
        row.offPicture.setSize(40, 20);
        row.underPicture.setSize(40, 20);
        return row;
    }
    void pointerAt(int x, int y) { host.placePointer(x + dx, y + dy); }
    Snapshot snapshot() const {
        Snapshot s{{}, e->hoverName, e->hoverRegion.hoverValid, e->hoverRegion.hoverIndex, e->pointerX, e->pointerY,
                   e->backBuffer.version()};
        for (const rgnpack& row : e->rgnTable) s.hovered.push_back(row.hovered);
        return s;
    }
    // Quiet, and a step indeed changes nothing.
    void expectQuiet() {
        ASSERT_TRUE(pointerStepIsQuiet(*e));
        const Snapshot before = snapshot();
        pointerStep(*e);
        EXPECT_TRUE(snapshot() == before);
    }
    int dx = 0, dy = 0;
};

TEST_F(QuietPointer, QuietOnlyOnceAStepHasSeenThePointerWhereItIs) {
    region(3, 100, 100);
    region(7, 120, 110);  // overlaps row 3
    region(9, 400, 400).active = false;
    struct Case {
        int x, y;
    };
    // Outside all, inside one, inside both (overlap), inside an inactive one.
    for (const Case c : {Case{10, 10}, Case{105, 105}, Case{125, 115}, Case{410, 410}, Case{155, 125}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        pointerAt(c.x, c.y);
        EXPECT_FALSE(pointerStepIsQuiet(*e)) << "the pointer moved";
        pointerStep(*e);
        expectQuiet();
        expectQuiet();
    }
}

TEST_F(QuietPointer, NotQuietWhereAStepWouldEnterLeaveOrRefresh) {
    rgnpack& row = region(2, 200, 200);
    pointerAt(210, 210);
    pointerStep(*e);
    expectQuiet();

    // The region is drawn anew: the hover state's copy of it is stale.
    row.onPicture.setPixel(0, 0, plat::clWhite);
    EXPECT_FALSE(pointerStepIsQuiet(*e));
    pointerStep(*e);
    expectQuiet();

    // The hover state cleared under a still pointer (as going back to the title does).
    e->hoverRegion.hoverValid = false;
    EXPECT_FALSE(pointerStepIsQuiet(*e));
    pointerStep(*e);
    EXPECT_TRUE(e->hoverRegion.hoverValid);
    expectQuiet();

    // A region appears under the still pointer without a step: entering.
    region(5, 205, 205);
    EXPECT_FALSE(pointerStepIsQuiet(*e));
    pointerStep(*e);
    EXPECT_TRUE(e->rgnTable[5].hovered);
    expectQuiet();

    // The region moves away from the still pointer: leaving.
    e->rgnTable[5].hitRect = {600, 600, 610, 610};
    EXPECT_FALSE(pointerStepIsQuiet(*e));
    pointerStep(*e);
    EXPECT_FALSE(e->rgnTable[5].hovered);
    expectQuiet();
}

TEST_F(QuietPointer, NeverQuietWhereTheRulesReadMinusOneAsEnteringAgain) {
    rgnpack& row = region(1, 0, 0);
    row.hitRect = {-10, -10, 30, 30};
    pointerAt(-1, 5);
    pointerStep(*e);
    EXPECT_FALSE(pointerStepIsQuiet(*e));
}

TEST_F(QuietPointer, AfterDeactivationTheFirstStepIsNeverQuiet) {
    region(4, 300, 300);
    pointerAt(310, 310);
    pointerStep(*e);
    FormDeactivate(*form);
    EXPECT_EQ(e->pointerX, -1);
    EXPECT_FALSE(pointerStepIsQuiet(*e));
    pointerStep(*e);
    expectQuiet();
}

}  // namespace
