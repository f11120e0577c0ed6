// The cannon: which presses aim, where it turns, how often it fires, its pool and its recall.
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "shooter/player.hpp"
#include "shooter/shooter_field.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone::testing_support {
namespace {

constexpr float kAngleTolerance = 1e-3f;

class PlayerTest : public ShooterField {
protected:
    GameObject& Guide() { return *player->trajectories; }
    float CannonRotation() { return player->Object().Rotation(); }
    Vec2 CannonPosition() { return player->Object().Position(); }

    // Holds the pointer at a world point for `seconds`.
    void HoldAt(Vec2 world, float seconds) {
        scene.input.PressPointer(ScreenPoint(world));
        Run(static_cast<int>(std::lround(seconds / kFrame)));
    }
};

struct PressCase {
    float screenHeight;
    float pointerY;
    bool aims;
};

class PressThreshold : public PlayerTest, public ::testing::WithParamInterface<PressCase> {};

// The lowest fifth is the interface band, with an integer division before the doubling, and the
// pointer must be strictly above it.
TEST_P(PressThreshold, AimsOnlyStrictlyAboveTheBand) {
    const PressCase press = GetParam();
    scene.input.SetScreenSize({press.screenHeight * 9.0f / 16.0f, press.screenHeight});
    scene.input.PressPointer({10.0f, press.pointerY}); // far left, so an aim turns the cannon
    Run(12);                                           // 0.2 s

    EXPECT_EQ(Guide().ActiveSelf(), press.aims);
    EXPECT_EQ(CannonRotation() != 0.0f, press.aims);
    EXPECT_EQ(player->trajectoryTimer > 0.1f, press.aims);
}

INSTANTIATE_TEST_SUITE_P(Heights, PressThreshold,
                         ::testing::Values(PressCase{1920, 384.0f, false},
                                           PressCase{1920, 384.5f, true},
                                           PressCase{1920, 100.0f, false},
                                           PressCase{1281, 256.0f, false},
                                           PressCase{1281, 257.0f, true},
                                           // 1289 / 10 truncates to 128 before the doubling
                                           PressCase{1289, 256.5f, true}));

TEST_F(PlayerTest, ShortTapNeverAimsAndReleaseHidesTheGuide) {
    const Vec2 upLeft = CannonPosition() + Vec2{-2.0f, 2.0f};
    HoldAt(upLeft, 0.05f);
    EXPECT_FALSE(Guide().ActiveSelf());
    EXPECT_EQ(CannonRotation(), 0.0f);
    EXPECT_EQ(player->difference, (Vec2{0.0f, 1.0f}));

    scene.input.ReleasePointer(ScreenPoint(upLeft));
    Run(1);
    EXPECT_EQ(player->trajectoryTimer, 0.0f);

    HoldAt(upLeft, 0.2f);
    EXPECT_TRUE(Guide().ActiveSelf());
    EXPECT_NEAR(CannonRotation(), 45.0f, kAngleTolerance);

    scene.input.ReleasePointer(ScreenPoint(upLeft));
    Run(1);
    EXPECT_FALSE(Guide().ActiveSelf());
    EXPECT_EQ(player->trajectoryTimer, 0.0f);
    EXPECT_NEAR(CannonRotation(), 45.0f, kAngleTolerance); // the aim stays where it was
}

struct AimCase {
    Vec2 offset;         // pointer relative to the cannon, world units
    float shownRotation; // degrees, clamped to [-75, 75]
};

class AimDirection : public PlayerTest, public ::testing::WithParamInterface<AimCase> {};

// The shown rotation is clamped; the direction the balls take is not.
TEST_P(AimDirection, TurnsTowardsThePointer) {
    const AimCase aim = GetParam();
    HoldAt(CannonPosition() + aim.offset, 0.2f);

    EXPECT_NEAR(CannonRotation(), aim.shownRotation, kAngleTolerance);
    const Vec2 expected = aim.offset.Normalized();
    EXPECT_NEAR(player->difference.x, expected.x, 1e-3f);
    EXPECT_NEAR(player->difference.y, expected.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pointers, AimDirection,
                         ::testing::Values(AimCase{{0.0f, 3.0f}, 0.0f},
                                           AimCase{{-2.0f, 2.0f}, 45.0f},
                                           AimCase{{2.0f, 2.0f}, -45.0f},
                                           AimCase{{-2.5f, 0.3f}, 75.0f},
                                           AimCase{{2.5f, 0.3f}, -75.0f},
                                           // on the cannon: no direction at all
                                           AimCase{{0.0f, 0.0f}, -75.0f}));

// The shown rotation is the single-precision angle of the aim, rounded once from the exact arc
// tangent: a float arc tangent that is one unit in the last place off shows up here.
TEST_F(PlayerTest, ShownRotationIsTheCorrectlyRoundedAngle) {
    const Vec2 offsets[] = {{-0.37f, 1.91f}, {0.83f, 2.57f}, {-1.13f, 0.71f}, {1.7f, 3.3f},
                            {-0.05f, 2.2f},  {2.21f, 1.37f}, {-2.9f, 4.1f},   {0.61f, 0.44f},
                            {-1.6f, 5.2f},   {1.05f, 0.97f}, {-0.77f, 3.9f},  {2.6f, 6.1f}};
    for (const Vec2 offset : offsets) {
        HoldAt(CannonPosition() + offset, 0.2f);
        const Vec2 aim = player->difference;
        // volatile: each step is rounded to float, as the game's own variables are, even where
        // the compiler would keep the extended-precision arc tangent in a register.
        const volatile float radians = static_cast<float>(
            std::atan2(static_cast<long double>(aim.y), static_cast<long double>(aim.x)));
        const volatile float degrees = radians * 57.29578f;
        const float expected = std::clamp(degrees - 90.0f, -75.0f, 75.0f);
        EXPECT_EQ(CannonRotation(), expected) << "offset (" << offset.x << ", " << offset.y << ")";
        scene.input.ReleasePointer(ScreenPoint(CannonPosition() + offset));
        Run(1);
    }
}

TEST_F(PlayerTest, BallsLeaveAlongTheUnclampedDirection) {
    wallet->fireRate = 0.0f;
    const Vec2 offset{-2.5f, 0.3f};
    HoldAt(CannonPosition() + offset, 0.2f);
    wallet->fireRate = 1000.0f;
    Run(1);

    ASSERT_EQ(player->ballPool.size(), 1u);
    const Vec2 velocity = player->ballPool[0]->GetComponent<RigidBody>()->Velocity();
    const Vec2 expected = offset.Normalized() * wallet->ballSpeed;
    EXPECT_NEAR(velocity.x, expected.x, 1e-2f);
    EXPECT_NEAR(velocity.y, expected.y, 1e-2f);
    EXPECT_NEAR(CannonRotation(), 75.0f, kAngleTolerance);
}

TEST_F(PlayerTest, BallFiredWithNoDirectionDropsStraightDown) {
    wallet->fireRate = 0.0f;
    HoldAt(CannonPosition(), 0.2f);
    ASSERT_EQ(player->difference, (Vec2{0.0f, 0.0f}));
    wallet->fireRate = 1000.0f;
    Run(1);
    wallet->fireRate = 0.0f;
    GameObject& ball = *player->ballPool.at(0);
    Run(1);
    EXPECT_EQ(ball.GetComponent<RigidBody>()->Velocity(), (Vec2{0.0f, -6.5f}));
    ASSERT_TRUE(RunUntil([&] { return player->ballsInGame == 0; }, 30));
    EXPECT_FALSE(ball.ActiveSelf());
}

TEST_F(PlayerTest, NothingAdvancesAtTimeScaleZero) {
    scene.time.timeScale = 0.0f;
    wallet->fireRate = 1000.0f;
    HoldAt(CannonPosition() + Vec2{-2.0f, 2.0f}, 1.5f);

    EXPECT_EQ(player->ballsInGame, 0);
    EXPECT_EQ(player->shooterTimer, 0.0f);
    EXPECT_EQ(player->ballReturnTimer, 0.0f);
    EXPECT_EQ(player->trajectoryTimer, 0.0f);
    EXPECT_FALSE(Guide().ActiveSelf());
}

TEST_F(PlayerTest, PressThatBeganOnABlockDoesNotAimUntilReleasedFromIt) {
    player->isBlockTapped = true;
    HoldAt(CannonPosition() + Vec2{-2.0f, 2.0f}, 0.3f);
    EXPECT_FALSE(Guide().ActiveSelf());
    EXPECT_EQ(CannonRotation(), 0.0f);

    player->isBlockTapped = false; // the pointer left the block, still held
    Run(1);
    EXPECT_TRUE(Guide().ActiveSelf());
    EXPECT_NEAR(CannonRotation(), 45.0f, kAngleTolerance);
}

TEST_F(PlayerTest, TouchBeginningOnTheInterfaceLeavesTheAimAsItStands) {
    HoldAt(CannonPosition() + Vec2{-2.0f, 2.0f}, 0.2f);
    ASSERT_TRUE(Guide().ActiveSelf());
    const float heldFor = player->trajectoryTimer;

    // A second widget-covered spot: a finger that lands there changes nothing this frame.
    GameObject& button = scene.CreateObject("Button", scene.FindObject("Canvas"));
    auto& rect = button.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.9f, 0.9f});
    rect.SetAnchorMax({0.9f, 0.9f});
    rect.SetSizeDelta({150.0f, 150.0f});
    button.AddComponent<UiImage>().raycastTarget = true;
    const Vec2 onButton{0.9f * 1080.0f, 0.9f * 1920.0f};
    scene.input.MovePointer(ScreenPoint(CannonPosition() + Vec2{2.0f, 2.0f}));
    scene.input.SetTouches({Touch{0, TouchPhase::Began, onButton}});
    Run(1);

    EXPECT_TRUE(Guide().ActiveSelf());
    EXPECT_EQ(player->trajectoryTimer, heldFor);
    EXPECT_NEAR(CannonRotation(), 45.0f, kAngleTolerance);

    // A touch that begins on the field keeps the timer but aims.
    scene.input.SetTouches({Touch{0, TouchPhase::Began, ScreenPoint(CannonPosition())}});
    Run(1);
    EXPECT_EQ(player->trajectoryTimer, heldFor);
    EXPECT_NEAR(CannonRotation(), -45.0f, kAngleTolerance);
}

// Frames of 1/64 s add up exactly, so the shots fall on known frames.
struct CadenceCase {
    float fireRate;
    int framesBetweenShots; // 0: never
    int frames;
    float ballSpeed; // fast enough that balls fired a frame apart never touch
};

class FiringCadence : public PlayerTest, public ::testing::WithParamInterface<CadenceCase> {};

TEST_P(FiringCadence, FiresOnceEachInterval) {
    const CadenceCase cadence = GetParam();
    wallet->fireRate = cadence.fireRate;
    wallet->maxBallNum = 100;
    wallet->ballSpeed = cadence.ballSpeed;
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= cadence.frames; ++frame) {
        const std::size_t pooled = player->ballPool.size();
        scene.Frame(kExactFrame);
        // A shot restarts the timer; every other frame adds to it.
        if (player->shooterTimer == 0.0f) {
            shotFrames.push_back(frame);
            EXPECT_EQ(player->ballPool.size(), pooled + 1) << "one ball per shot";
        }
    }
    std::vector<int> expected;
    for (int frame = cadence.framesBetweenShots;
         cadence.framesBetweenShots > 0 && frame <= cadence.frames;
         frame += cadence.framesBetweenShots) {
        expected.push_back(frame);
    }
    EXPECT_EQ(shotFrames, expected);
    EXPECT_EQ(player->ballsInGame, static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(FireRates, FiringCadence,
                         ::testing::Values(CadenceCase{2.0f, 32, 96, 6.5f},
                                           CadenceCase{4.0f, 16, 96, 6.5f},
                                           CadenceCase{8.0f, 8, 96, 6.5f},
                                           CadenceCase{1000.0f, 1, 10, 40.0f},
                                           CadenceCase{0.0f, 0, 96, 6.5f}));

TEST_F(PlayerTest, ShotPlacesScalesAndArmsTheBall) {
    wallet->ballDamage = Decimal(5);
    Run(32, kExactFrame); // the first shot at 2 per second leaves after half a second
    ASSERT_EQ(player->ballsInGame, 1);
    GameObject& ball = *player->ballPool.at(0);
    EXPECT_TRUE(ball.ActiveSelf());
    EXPECT_EQ(ball.LocalScale(), (Vec2{0.4f, 0.4f}));
    EXPECT_EQ(ball.GetComponent<Ball>()->damage, Decimal(5));
    EXPECT_EQ(ball.GetComponent<RigidBody>()->Velocity(), (Vec2{0.0f, 6.5f}));

    // A later upgrade reaches the next shot only.
    wallet->ballDamage = Decimal(9);
    Run(32, kExactFrame);
    ASSERT_EQ(player->ballsInGame, 2);
    EXPECT_EQ(player->ballPool.at(0)->GetComponent<Ball>()->damage, Decimal(5));
    EXPECT_EQ(player->ballPool.at(1)->GetComponent<Ball>()->damage, Decimal(9));
}

TEST_F(PlayerTest, BallLimitHoldsAndAReturnedBallIsReusedAtTheNextCheck) {
    wallet->fireRate = 10.0f; // balls leave 0.65 units apart and never touch
    wallet->maxBallNum = 3;
    Run(40);
    EXPECT_EQ(player->ballsInGame, 3);
    ASSERT_EQ(player->ballPool.size(), 3u);
    EXPECT_EQ(ActiveBalls().size(), 3u);

    // Drop the first ball into the bottom zone; its slot is refilled by that very object.
    const Ref<GameObject> first = player->ballPool[0];
    first->SetPosition({0.0f, layout::kFieldBottom + 0.5f});
    ASSERT_TRUE(RunUntil([&] { return first->Position().y > layout::kBottomZoneY; }, 10));
    EXPECT_EQ(player->ballsInGame, 3);
    EXPECT_EQ(player->ballPool.size(), 3u);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(player->ballPool[0], first);
}

TEST_F(PlayerTest, PauseStopsFiringButNotAiming) {
    director->isPaused = true;
    HoldAt(CannonPosition() + Vec2{2.0f, 2.0f}, 1.0f);
    EXPECT_EQ(player->ballsInGame, 0);
    EXPECT_EQ(player->shooterTimer, 0.0f);
    EXPECT_NEAR(CannonRotation(), -45.0f, kAngleTolerance);

    director->isPaused = false;
    Run(32, kExactFrame);
    EXPECT_EQ(player->ballsInGame, 1);
}

TEST_F(PlayerTest, RecallSendsBallsHomeAtMostOnceASecond) {
    wallet->fireRate = 4.0f;
    wallet->maxBallNum = 3;
    Run(64); // three balls on their way up, recall timer past a second
    ASSERT_EQ(player->ballsInGame, 3);

    player->BallsReturn();
    const Vec2 target = player->fireTransform->Position();
    for (GameObject* ball : ActiveBalls()) {
        EXPECT_TRUE(ball->GetComponent<CircleCollider>()->IsTrigger());
        const RigidBody& body = *ball->GetComponent<RigidBody>();
        EXPECT_EQ(body.gravityScale, 1.0f);
        EXPECT_NEAR(body.Velocity().Length(), 7.0f, 1e-4f);
        EXPECT_GT(body.Velocity().Dot(target - ball->Position()), 0.0f);
        EXPECT_TRUE(ball->GetComponent<Ball>()->trail->ActiveSelf());
    }

    // Every recalled ball falls into the bottom zone and is back in the pool, reset.
    wallet->fireRate = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return player->ballsInGame == 0; }, 300));
    EXPECT_TRUE(ActiveBalls().empty());
    for (const auto& pooled : player->ballPool) {
        EXPECT_FALSE(pooled->GetComponent<CircleCollider>()->IsTrigger());
        EXPECT_EQ(pooled->GetComponent<RigidBody>()->gravityScale, 0.0f);
        EXPECT_FALSE(pooled->GetComponent<Ball>()->trail->ActiveSelf());
    }
}

struct RecallSpacingCase {
    int exactFrames; // of 1/64 s since start, so the timer sums exactly
    bool recalls;
};

class RecallSpacing : public PlayerTest, public ::testing::WithParamInterface<RecallSpacingCase> {};

// A full second since the start (or the last recall) is enough; a frame less is not.
TEST_P(RecallSpacing, RecallsOnceAFullSecondHasPassed) {
    const RecallSpacingCase spacing = GetParam();
    wallet->fireRate = 1000.0f;
    wallet->maxBallNum = 1;
    Run(spacing.exactFrames, kExactFrame);
    ASSERT_EQ(player->ballsInGame, 1);
    player->BallsReturn();

    GameObject& ball = *player->ballPool.at(0);
    EXPECT_EQ(ball.GetComponent<CircleCollider>()->IsTrigger(), spacing.recalls);
    EXPECT_EQ(player->ballReturnTimer == 0.0f, spacing.recalls);
}

INSTANTIATE_TEST_SUITE_P(SinceStart, RecallSpacing,
                         ::testing::Values(RecallSpacingCase{63, false},
                                           RecallSpacingCase{64, true}));

TEST_F(PlayerTest, SecondRecallWithinASecondDoesNothing) {
    wallet->fireRate = 1000.0f;
    wallet->maxBallNum = 1;
    Run(30); // half a second: too early for any recall
    player->BallsReturn();
    GameObject& ball = *player->ballPool.at(0);
    EXPECT_FALSE(ball.GetComponent<CircleCollider>()->IsTrigger());

    Run(31); // past a second since start
    director->Pause(true);
    EXPECT_TRUE(ball.GetComponent<CircleCollider>()->IsTrigger());
    EXPECT_EQ(player->ballReturnTimer, 0.0f);

    // Back in flight, a pause within the second leaves it alone.
    Ball& component = *ball.GetComponent<Ball>();
    component.ResetBall();
    ball.GetComponent<RigidBody>()->SetVelocity({0.0f, 6.5f});
    Run(50);
    director->Pause(true);
    EXPECT_FALSE(ball.GetComponent<CircleCollider>()->IsTrigger());
    Run(11);
    director->Pause(true);
    EXPECT_TRUE(ball.GetComponent<CircleCollider>()->IsTrigger());
}

} // namespace
} // namespace hailstone::testing_support
