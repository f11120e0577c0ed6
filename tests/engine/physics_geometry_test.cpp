#include "engine/physics/physics_geometry.hpp"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace hailstone {
namespace {

// The shortcut may only answer "below" where the length the step would work out is below too;
// near the limit it has to leave the answer to that length.
TEST(LengthCertainlyBelow, NeverSaysBelowWhereTheWorkedOutLengthIsNot) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> nearOne(0.999f, 1.001f);
    int below = 0;
    int tooClose = 0;
    for (const float limit : {0.0025f, 0.1f, 0.25f, 1.0f, 37.5f}) {
        for (const float factor : {1.0f, 0.02f, 1.0f / 60.0f}) {
            for (int i = 0; i < 20000; ++i) {
                // Lengths that land within a part in a thousand of the limit.
                const float length = limit / factor * nearOne(random);
                const float turn = angle(random);
                const Vec2 vector{length * std::cos(turn), length * std::sin(turn)};
                const bool exact = vector.Length() * factor < limit;
                if (LengthCertainlyBelow(vector, factor, limit)) {
                    ASSERT_TRUE(exact)
                        << vector.x << ", " << vector.y << " x " << factor << " against " << limit;
                    ++below;
                } else if (exact) {
                    ++tooClose;
                }
            }
        }
    }
    EXPECT_GT(below, 0);
    EXPECT_GT(tooClose, 0); // the margin is met, so some really close calls are left to the length
}

TEST(LengthCertainlyBelow, LeavesWhatItCannotCompareToTheLength) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Vec2 vector;
        float factor;
        float limit;
        bool below;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.02f, 0.1f, true},
        {{3.0f, 4.0f}, 1.0f, 5.1f, true},
        {{3.0f, 4.0f}, 1.0f, 5.0f, false}, // equal: not below
        {{3.0f, 4.0f}, 1.0f, 4.9f, false},
        {{0.0f, 0.0f}, 1.0f, 0.0f, false}, // nothing is below a limit of zero
        {{0.0f, 0.0f}, 1.0f, -1.0f, false},
        {{1.0f, 0.0f}, -1.0f, 5.0f, false}, // a negative factor is left to the length
        {{kNaN, 0.0f}, 1.0f, 5.0f, false},
        {{kInfinity, 0.0f}, 1.0f, 5.0f, false},
        {{1.0f, 0.0f}, 1.0f, kNaN, false},
        {{1.0f, 0.0f}, 1.0f, kInfinity, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LengthCertainlyBelow(c.vector, c.factor, c.limit), c.below)
            << c.vector.x << ", " << c.vector.y << " x " << c.factor << " against " << c.limit;
    }
}

} // namespace
} // namespace hailstone
