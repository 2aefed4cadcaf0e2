// The shuffled order of a choice menu against fixed seeds: the generator is
// seeded with the time in seconds, seeding draws one value that is thrown
// away, and the first entry takes one more draw before the real ones.
#include "engine/Operations.h"
#include "tests/support/RecordingHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChoiceShuffle, FixedSeedsGiveFixedOrders) {
    struct Case {
        int64_t seconds;
        int32_t n;
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {1, 3, {2, 1, 0}},
        {7, 2, {1, 0}},
        {1000000000, 4, {1, 3, 2, 0}},
        {1765800000, 5, {0, 2, 1, 3, 4}},
        {12345, 5, {1, 2, 4, 0, 3}},
        {4294967295, 3, {2, 0, 1}},
        {5, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        plat::HeadlessOptions options;
        options.calendarBase = c.seconds;
        mt::RecordingHost host(options);
        Script e(host);
        int32_t order[5] = {-1, -1, -1, -1, -1};
        shuffleOrder(e, order, 0, c.n - 1, c.n);
        EXPECT_EQ(std::vector<int32_t>(order, order + c.n), c.order);
    }
}

}  // namespace
