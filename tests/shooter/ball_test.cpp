// The ball: its stall and flat-bounce rules, its hit sound, its trails and its return to the pool.
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "shooter/ball.hpp"
#include "shooter/shooter_field.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace hailstone::testing_support {
namespace {

class BallTest : public ShooterField {
protected:
    // One ball fired by the cannon; the cannon fires no more afterwards.
    GameObject& ShootOne() {
        wallet->fireRate = 1000.0f;
        Run(1);
        wallet->fireRate = 0.0f;
        EXPECT_EQ(player->ballsInGame, 1);
        return *player->ballPool.at(0);
    }

    static RigidBody& Body(GameObject& ball) { return *ball.GetComponent<RigidBody>(); }

    // Places the ball in the open field with a velocity.
    static void Launch(GameObject& ball, Vec2 position, Vec2 velocity) {
        ball.SetPosition(position);
        Body(ball).SetVelocity(velocity);
    }

    long HitSounds() {
        const auto& requests = scene.audio.PendingRequests();
        return std::count_if(requests.begin(), requests.end(),
                             [](const PlayRequest& request) { return request.clip == "ballHit"; });
    }

    GameObject& StaticBox(const std::string& tag, Vec2 position, Vec2 size) {
        GameObject& box = scene.CreateObject("Box");
        box.tag = tag;
        box.SetPosition(position);
        box.AddComponent<RigidBody>().type = BodyType::Static;
        box.AddComponent<BoxCollider>().SetSize(size);
        return box;
    }
};

struct StallCase {
    Vec2 velocity;
    bool stalls;
};

class StallRule : public BallTest, public ::testing::WithParamInterface<StallCase> {};

// A ball slower than 4.5 on both axes drops straight down at the ball speed.
TEST_P(StallRule, DropsSlowBallsStraightDown) {
    const StallCase stall = GetParam();
    GameObject& ball = ShootOne();
    wallet->ballSpeed = 7.5f;
    Launch(ball, {0.0f, 1.0f}, stall.velocity);
    Run(1);

    const Vec2 expected = stall.stalls ? Vec2{0.0f, -7.5f} : stall.velocity;
    EXPECT_NEAR(Body(ball).Velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(Body(ball).Velocity().y, expected.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Velocities, StallRule,
                         ::testing::Values(StallCase{{3.0f, 2.0f}, true},
                                           StallCase{{0.0f, 0.0f}, true},
                                           StallCase{{-4.49f, 4.49f}, true},
                                           StallCase{{4.6f, 0.5f}, false},
                                           StallCase{{0.5f, -4.6f}, false},
                                           StallCase{{-4.5f, 0.0f}, false})); // strict bound

struct BounceCase {
    float verticalSpeed; // kept by a frictionless bounce off a side wall
    float afterBounce;
};

class FlatBounce : public BallTest, public ::testing::WithParamInterface<BounceCase> {};

// Off the left wall the horizontal speed flips; a nearly flat result is bent downwards by 2.
TEST_P(FlatBounce, BendsNearlyHorizontalBouncesDown) {
    const BounceCase bounce = GetParam();
    GameObject& ball = ShootOne();
    Launch(ball, {-1.5f, 1.0f}, {-6.5f, bounce.verticalSpeed});
    ASSERT_TRUE(RunUntil([&] { return Body(ball).Velocity().x > 0.0f; }, 60));

    EXPECT_NEAR(Body(ball).Velocity().x, 6.5f, 1e-3f);
    EXPECT_NEAR(Body(ball).Velocity().y, bounce.afterBounce, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(VerticalSpeeds, FlatBounce,
                         ::testing::Values(BounceCase{0.3f, -1.7f}, BounceCase{0.0f, -2.0f},
                                           BounceCase{-0.5f, -2.5f},
                                           BounceCase{1.0f, 1.0f}, // strict bounds
                                           BounceCase{-1.0f, -1.0f}, BounceCase{2.5f, 2.5f}));

struct SoundCase {
    std::string tag;
    bool soundOn;
    long plays;
};

class HitSound : public BallTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(HitSound, PlaysOncePerBlockContactWhileSoundIsOn) {
    const SoundCase hit = GetParam();
    sound->hasSound = hit.soundOn;
    StaticBox(hit.tag, {0.0f, 2.0f}, {1.0f, 0.5f});
    GameObject& ball = ShootOne();
    Launch(ball, {0.0f, 0.0f}, {0.0f, 6.5f});
    scene.audio.TakePlayRequests();
    ASSERT_TRUE(RunUntil([&] { return Body(ball).Velocity().y < 0.0f; }, 60));
    Run(10);

    EXPECT_EQ(HitSounds(), hit.plays);
}

INSTANTIATE_TEST_SUITE_P(Contacts, HitSound,
                         ::testing::Values(SoundCase{"Block", true, 1},
                                           SoundCase{"Block", false, 0}, SoundCase{"", true, 0},
                                           SoundCase{"Boundary", true, 0}));

struct BoostCase {
    float boostTime;
    bool boostedTrail;
};

class BoostedTrail : public BallTest, public ::testing::WithParamInterface<BoostCase> {};

// Decided when the ball is enabled; once shown it stays until the ball leaves play.
TEST_P(BoostedTrail, ShowsForAShotDuringALongBoost) {
    const BoostCase boost = GetParam();
    director->boostTime = boost.boostTime;
    GameObject& ball = ShootOne();
    Ball& component = *ball.GetComponent<Ball>();
    EXPECT_EQ(component.trailBooster->ActiveSelf(), boost.boostedTrail);
    EXPECT_FALSE(component.trail->ActiveSelf());

    director->boostTime = 0.0f;
    Run(5);
    EXPECT_EQ(component.trailBooster->ActiveSelf(), boost.boostedTrail);

    Launch(ball, {0.0f, 0.0f}, {0.0f, -6.5f});
    ASSERT_TRUE(RunUntil([&] { return !ball.ActiveSelf(); }, 120));
    EXPECT_FALSE(component.trailBooster->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(BoostLeft, BoostedTrail,
                         ::testing::Values(BoostCase{6.0f, true}, BoostCase{5.0f, false},
                                           BoostCase{0.0f, false}));

// Balls do not collide with each other: two balls on a head-on course keep their velocities.
TEST_F(BallTest, BallsPassThroughOneAnother) {
    wallet->fireRate = 1000.0f;
    wallet->maxBallNum = 2;
    Run(2);
    wallet->fireRate = 0.0f;
    ASSERT_EQ(player->ballPool.size(), 2u);
    GameObject& left = *player->ballPool[0];
    GameObject& right = *player->ballPool[1];
    Launch(left, {-1.0f, 1.0f}, {6.5f, 0.0f});
    Launch(right, {1.0f, 1.0f}, {-6.5f, 0.0f});
    Run(20); // they meet after about 9 frames

    EXPECT_GT(left.Position().x, 0.5f);
    EXPECT_LT(right.Position().x, -0.5f);
    EXPECT_EQ(Body(left).Velocity(), (Vec2{6.5f, 0.0f}));
    EXPECT_EQ(Body(right).Velocity(), (Vec2{-6.5f, 0.0f}));
}

class LeavingPlay : public BallTest, public ::testing::WithParamInterface<bool> {};

// In flight or recalled, each ball that reaches the bottom zone counts off exactly once and goes
// back to the pool in its ordinary state.
TEST_P(LeavingPlay, EachBallCountsOffOnceAtTheBottomZone) {
    const bool recalled = GetParam();
    wallet->fireRate = 4.0f;
    wallet->maxBallNum = 2;
    Run(70); // two balls on their way up, the recall timer past a second
    wallet->fireRate = 0.0f;
    ASSERT_EQ(player->ballsInGame, 2);
    if (recalled) {
        player->BallsReturn();
    } else {
        Launch(*player->ballPool.at(0), {1.0f, 0.0f}, {0.0f, -6.5f});
        Launch(*player->ballPool.at(1), {-1.0f, 1.0f}, {0.0f, -6.5f});
    }
    for (int frame = 0; frame < 240 && player->ballsInGame > 0; ++frame) {
        scene.Frame(kFrame);
        EXPECT_EQ(player->ballsInGame, static_cast<int>(ActiveBalls().size()));
    }

    EXPECT_EQ(player->ballsInGame, 0);
    Run(30);
    EXPECT_EQ(player->ballsInGame, 0);
    for (const auto& pooled : player->ballPool) {
        EXPECT_FALSE(pooled->GetComponent<CircleCollider>()->IsTrigger());
        EXPECT_EQ(Body(*pooled).gravityScale, 0.0f);
        EXPECT_FALSE(pooled->GetComponent<Ball>()->trail->ActiveSelf());
        EXPECT_FALSE(pooled->GetComponent<Ball>()->trailBooster->ActiveSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(InFlightOrRecalled, LeavingPlay, ::testing::Bool());

} // namespace
} // namespace hailstone::testing_support
