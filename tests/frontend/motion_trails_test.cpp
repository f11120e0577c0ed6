#include "engine/scene.hpp"
#include "frontend/motion_trails.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

TEST(MotionTrails, FollowsABodyRestartsAfterAJumpAndForgetsWhatIsGone) {
    Scene scene;
    GameObject& ball = scene.CreateObject("Ball");
    MotionTrails trails;
    for (int i = 0; i < 4; ++i) {
        ball.SetPosition({0.1f * static_cast<float>(i), 0});
        trails.Record(ball, 0.02 * i, 1.0f);
    }
    EXPECT_EQ(trails.Record(ball, 0.06, 1.0f).size(),
              4u); // the same instant updates the last point
    // Points older than the trail's age go; the newest stay.
    trails.Sweep(0.06, 0.03);
    EXPECT_EQ(trails.Record(ball, 0.07, 1.0f).size(), 3u);
    // Sent back to its pool: the trail starts again.
    ball.SetPosition({0, -4});
    EXPECT_EQ(trails.Record(ball, 0.08, 1.0f).size(), 1u);

    // An object not drawn since the last sweep is forgotten, so a pooled ball that comes back
    // does not draw a streak from where it was last seen.
    trails.Sweep(0.08, 1.0);
    trails.Sweep(0.09, 1.0);
    ball.SetPosition({0, -3.5f});
    EXPECT_EQ(trails.Record(ball, 0.10, 1.0f).size(), 1u);

    // A removed object's entry goes at the sweep after its removal.
    scene.Remove(ball);
    scene.Frame(0.016f);
    trails.Sweep(0.11, 1.0);
    GameObject& next = scene.CreateObject("Ball");
    EXPECT_EQ(trails.Record(next, 0.12, 1.0f).size(), 1u);
}

} // namespace
} // namespace hailstone
