/*
 * Checks narrowing to an integer: the fraction is cut toward zero, a value past either end is held
 * at that end, and NaN gives 0. Floats run through a table for 32 bits and two checks for 64, then
 * Decimal values go through the 32-bit form.
 */
#include "foundation/saturating.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace hailstone {
namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();

TEST(TruncateSaturated, TruncatesInsideTheRangeAndHoldsAtItsEnds) {
    struct Case {
        float value;
        int32_t expected;
    };
    // Floats just below 2^31 are 128 apart, so kLargest has no float of its own, while kSmallest
    // is exactly -2^31 and does.
    const Case cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {2147483520.0f, 2147483520}, // the largest float below 2^31
        {2147483648.0f, kLargest},
        {1.0e30f, kLargest},
        {-2147483648.0f, kSmallest},
        {-2147483904.0f, kSmallest}, // the next float below -2^31
        {std::numeric_limits<float>::infinity(), kLargest},
        {-std::numeric_limits<float>::infinity(), kSmallest},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateSaturated<int32_t>(c.value), c.expected) << c.value;
    }
    // Floats are 2^30 apart here, so this is the value 1.0e16f really holds.
    EXPECT_EQ(TruncateSaturated<int64_t>(1.0e16f), int64_t{10000000272564224});
    EXPECT_EQ(TruncateSaturated<int64_t>(1.0e19f), std::numeric_limits<int64_t>::max());
}

TEST(TruncateSaturated, ADecimalBeyondThirtyTwoBitsIsHeldAtTheNearestEnd) {
    EXPECT_EQ(TruncateSaturated32(Decimal::Parse("7.9")), 7);
    EXPECT_EQ(TruncateSaturated32(Decimal::Parse("-7.9")), -7);
    EXPECT_EQ(TruncateSaturated32(Decimal::Parse("2147483647.9")), kLargest);
    EXPECT_EQ(TruncateSaturated32(Decimal::MaxValue), kLargest);
    EXPECT_EQ(TruncateSaturated32(Decimal::MinValue), kSmallest);
}

} // namespace
} // namespace hailstone
