/*
 * Samples springProgress at 100 even steps from 0.01 to 1 for a damping ratio of 1.0 and of 0.8.
 * It checks that progress runs from 0 to 1 and passes 0.8 by half time, and that it rises past 1
 * and falls back only when the ratio is below 1.
 */
#include "platform/SpringAnimation.h"

#include <gtest/gtest.h>

TEST(SpringProgress, StartsAtRestEndsInPlaceAndOvershootsOnlyWhenUnderDamped)
{
    struct Case {
        double dampingRatio;
        bool overshoots;
    };
    for (const auto& testCase : { Case { 1.0, false }, Case { 0.8, true } }) {
        SCOPED_TRACE(testCase.dampingRatio);
        EXPECT_DOUBLE_EQ(springProgress(0, testCase.dampingRatio), 0);
        EXPECT_DOUBLE_EQ(springProgress(1, testCase.dampingRatio), 1);
        double previous = 0;
        double highest = 0;
        bool monotonic = true;
        for (int step = 1; step <= 100; ++step) {
            const double value = springProgress(step / 100.0, testCase.dampingRatio);
            monotonic = monotonic && value >= previous;
            highest = std::max(highest, value);
            previous = value;
        }
        // Overshoot and a non-monotonic curve must go together: the 0.8 case both passes 1 and
        // comes back down.
        EXPECT_EQ(highest > 1.0, testCase.overshoots);
        EXPECT_EQ(monotonic, !testCase.overshoots);
        EXPECT_GT(springProgress(0.5, testCase.dampingRatio), 0.8) << "most of the way by half time";
    }
}
