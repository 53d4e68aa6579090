// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "FlashLimit.h"

namespace life {
namespace {

using std::chrono::milliseconds;

// A run's boards every few milliseconds for ten seconds: in no second of it
// do more than three reach the screen, and the gaps are never shorter than the
// interval, whatever the pace of the run.
TEST(FlashLimit, ShowsAtMostThreeRunBoardsInAnySecond) {
    for (const int every : {1, 7, 16, 100, 339, 340, 341, 500}) {
        FlashLimit limit;
        const FlashLimit::Clock::time_point start{};
        std::vector<milliseconds> shown;
        for (int t = 0; t < 10000; t += every)
            if (limit.Take(start + milliseconds(t))) shown.push_back(milliseconds(t));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), milliseconds(0)) << "the first board of a run shows at once";
        for (size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i] - shown[i - 1], FlashLimit::MinimumInterval);
        for (size_t i = 3; i < shown.size(); ++i) EXPECT_GT(shown[i] - shown[i - 3], milliseconds(1000)) << every;
        // Slow runs lose nothing: every board at least the interval apart shows.
        if (every >= 340) {
            EXPECT_EQ(shown.size(), static_cast<size_t>(9999 / every + 1)) << every;
        }
    }
}

TEST(FlashLimit, ABoardShownOnItsOwnHoldsTheNextRunBoardBack) {
    FlashLimit limit;
    const FlashLimit::Clock::time_point start{};
    limit.Shown(start);  // a step
    EXPECT_FALSE(limit.Take(start + milliseconds(339)));
    EXPECT_TRUE(limit.Take(start + milliseconds(340)));
    EXPECT_FALSE(limit.Take(start + milliseconds(400)));
}

}  // namespace
}  // namespace life
