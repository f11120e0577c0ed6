#include "log_capture.hpp"
#include "physics_test_support.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::LoggedContact;
using testing_support::PhysicsScene;

using PhysicsContacts = PhysicsScene;

struct BounceCase {
    const char* name;
    Vec2 ballStart;
    Vec2 velocity;
    Vec2 expectedAfter;  // the ball's velocity seen in its collision callback
    Vec2 expectedNormal; // on the ball's side: from the box towards the ball
};

void PrintTo(const BounceCase& c, std::ostream* out) {
    *out << c.name;
}

class BallBounce : public PhysicsScene, public ::testing::WithParamInterface<BounceCase> {};

// A ball flying at a static box gets its collision callback after the step that resolved the
// contact: the velocity it reads there is already reflected.
TEST_P(BallBounce, CallbackSeesTheReflectedVelocity) {
    const BounceCase& c = GetParam();
    Box("Box", {0.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
    Ball("Ball", c.ballStart, c.velocity);

    Frames(100);

    ASSERT_FALSE(contacts->empty());
    const LoggedContact& first = contacts->front();
    EXPECT_EQ(first.kind, "collision");
    const LoggedContact& ball = first.receiver == "Ball" ? first : (*contacts)[1];
    ASSERT_EQ(ball.receiver, "Ball");
    EXPECT_EQ(ball.other, "Box");
    EXPECT_NEAR(ball.velocity.x, c.expectedAfter.x, 1e-3f);
    EXPECT_NEAR(ball.velocity.y, c.expectedAfter.y, 1e-3f);
    EXPECT_NEAR(ball.normal.x, c.expectedNormal.x, 1e-4f);
    EXPECT_NEAR(ball.normal.y, c.expectedNormal.y, 1e-4f);
    EXPECT_EQ(ContactsOf("Box"), (std::vector<std::string>{"collision Ball"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BallBounce,
    ::testing::Values(
        BounceCase{"FromTheLeft", {-2.0f, 0.0f}, {9.5f, 0.0f}, {-9.5f, 0.0f}, {-1, 0}},
        BounceCase{"FromAbove", {0.0f, 2.0f}, {0.0f, -6.5f}, {0.0f, 6.5f}, {0, 1}},
        BounceCase{"Oblique", {-2.0f, 0.3f}, {6.0f, 0.5f}, {-6.0f, 0.5f}, {-1, 0}},
        // Below Box2D's default restitution threshold: must still bounce.
        BounceCase{"Slow", {-0.8f, 0.0f}, {0.5f, 0.0f}, {-0.5f, 0.0f}, {-1, 0}}),
    testing_support::CaseName{});

// Blocks without a body of their own ride on their group's kinematic body. The group is moved by
// code in every fixed step; a ball flying up into it bounces off a surface that moves towards it,
// so it comes back faster (by twice the group's speed), and the block colliders stay with the
// group.
TEST_F(PhysicsContacts, BallsBounceOffBlocksOfAMovingKinematicGroup) {
    constexpr float kGroupSpeed = 2.0f;
    GameObject& group = scene.CreateObject("Group");
    group.SetPosition({0.0f, 3.0f});
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::FixedStep, [](GameObject& object) {
            object.SetLocalPosition(object.LocalPosition() - Vec2{0.0f, kGroupSpeed * 0.02f});
        });
    for (int i = 0; i < 3; ++i) {
        GameObject& block =
            Box("Block" + std::to_string(i), {}, {0.5f, 0.5f}, BodyType::Static, false, &group);
        block.SetLocalPosition({-1.0f + static_cast<float>(i), 0.0f});
    }
    Ball("Ball", {0.0f, -2.0f}, {0.0f, 5.0f});

    Frames(60);

    // One kinematic body carries the three blocks; the ball has its own.
    EXPECT_EQ(scene.physics.BodyCount(), 2u);
    EXPECT_EQ(scene.physics.FixtureCount(), 4u);
    ASSERT_EQ(ContactsOf("Ball"), (std::vector<std::string>{"collision Block1"}));
    const LoggedContact& hit =
        contacts->front().receiver == "Ball" ? contacts->front() : (*contacts)[1];
    EXPECT_NEAR(hit.velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hit.velocity.y, -(5.0f + 2.0f * kGroupSpeed), 0.05f);
    EXPECT_EQ(ContactsOf("Block1"), (std::vector<std::string>{"collision Ball"}));

    // The group moved 60 steps down; its blocks' colliders are where the blocks are drawn.
    const Vec2 block2 = group.Child(2).Position();
    EXPECT_NEAR(block2.y, 3.0f - 60 * kGroupSpeed * 0.02f, 1e-4f);
    EXPECT_EQ(scene.physics.QueryPoint(block2 + Vec2{0.2f, -0.2f}).Get(), &group.Child(2));
    EXPECT_EQ(scene.physics.QueryPoint(block2 + Vec2{0.0f, 0.4f}).Get(), nullptr);
}

// A block that grows on its group's body reaches a ball resting beside it: the grown block's
// bounds are brought up to date, its neighbours' stay where they are. The group's body is static,
// so Box2D's step itself never refreshes its bounds.
TEST_F(PhysicsContacts, ABlockThatGrowsOnItsGroupReachesABallBesideIt) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& group = scene.CreateObject("Group");
    group.SetPosition({0.0f, 3.0f});
    group.AddComponent<RigidBody>().type = BodyType::Static;
    for (int i = 0; i < 3; ++i) {
        GameObject& block =
            Box("Block" + std::to_string(i), {}, {0.5f, 0.5f}, BodyType::Static, false, &group);
        block.SetLocalPosition({-1.0f + static_cast<float>(i), 0.0f});
    }
    Ball("Ball", {1.7f, 3.0f}, {0.0f, 0.0f});
    Frames(5);
    ASSERT_TRUE(ContactsOf("Ball").empty());

    group.Child(2).SetLocalScale({3.0f, 3.0f}); // now 1.5 wide, reaching x = 1.75
    Frames(2);
    EXPECT_EQ(ContactsOf("Ball"), (std::vector<std::string>{"collision Block2"}));
    EXPECT_EQ(scene.physics.QueryPoint({-1.2f, 3.2f}).Get(), &group.Child(0));
    EXPECT_EQ(scene.physics.QueryPoint({1.7f, 3.6f}).Get(), &group.Child(2));
}

// A block that is removed (or deactivated) by the first contact of a step takes no second one in
// the same dispatch, and a callback that deactivates another object does not break the dispatch.
struct RemovalCase {
    const char* name;
    void (*onFirstHit)(GameObject& block);
};

void PrintTo(const RemovalCase& c, std::ostream* out) {
    *out << c.name;
}

class RemovalDuringDispatch : public PhysicsScene,
                              public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalDuringDispatch, TheBlockTakesOneHit) {
    GameObject& block = Box("Block", {0.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static);
    block.GetComponent<testing_support::ContactLog>()->onContact =
        [](testing_support::ContactLog& log, const Contact&) {
            GetParam().onFirstHit(log.Object());
        };
    // Two balls that reach the block in the same step, from both sides.
    Ball("Left", {-0.7f, 0.0f}, {5.0f, 0.0f});
    Ball("Right", {0.7f, 0.0f}, {-5.0f, 0.0f});

    Frames(10);

    EXPECT_EQ(ContactsOf("Block").size(), 1u);
    // Each ball still learns about the block it touched, whatever became of the block.
    EXPECT_EQ(ContactsOf("Left").size() + ContactsOf("Right").size(), 2u);
    Frames(1);
    EXPECT_EQ(ContactsOf("Block").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalDuringDispatch,
    ::testing::Values(RemovalCase{"Removed",
                                  [](GameObject& block) { block.GetScene().Remove(block); }},
                      RemovalCase{"Deactivated", [](GameObject& block) { block.SetActive(false); }},
                      RemovalCase{"DisabledCollider",
                                  [](GameObject& block) {
                                      block.GetComponent<BoxCollider>()->SetEnabled(false);
                                  }}),
    testing_support::CaseName{});

// Bodies go with their objects: a deactivated box stops nothing, and comes back where its object
// is when reactivated; a removed one is destroyed at the removal flush.
TEST_F(PhysicsContacts, BodiesFollowActivationAndRemoval) {
    GameObject& wall = Box("Wall", {0.0f, 0.0f}, {0.5f, 3.0f}, BodyType::Static);
    GameObject& ball = Ball("Ball", {-2.0f, 0.0f}, {5.0f, 0.0f});
    const std::size_t bodies = scene.physics.BodyCount();

    wall.SetActive(false);
    Frames(40); // the ball flies through where the wall was
    EXPECT_TRUE(contacts->empty());
    EXPECT_GT(ball.Position().x, 1.0f);

    // Back, and moved in the path of the ball.
    wall.SetPosition({3.0f, 0.0f});
    wall.SetActive(true);
    Frames(40);
    EXPECT_EQ(ContactsOf("Ball"), (std::vector<std::string>{"collision Wall"}));
    EXPECT_LT(ball.GetComponent<RigidBody>()->Velocity().x, 0.0f);

    scene.Remove(wall);
    Frames(1);
    EXPECT_EQ(scene.physics.BodyCount(), bodies - 1);
    EXPECT_EQ(scene.physics.FixtureCount(), 1u);
}

// A ball put back in the pool stays where code leaves its object, and flies on from there when it
// comes back; one removed, pooled or in flight, leaves nothing behind, and the ball made next
// takes part.
TEST_F(PhysicsContacts, PooledBallsStayOutOfTheStepUntilTheyComeBack) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& first = Ball("First", {0.0f, 0.0f}, {5.0f, 0.0f});
    GameObject& second = Ball("Second", {0.0f, 2.0f}, {5.0f, 0.0f});
    Frames(10);
    first.SetActive(false);
    second.SetActive(false);
    first.SetPosition({-3.0f, 0.0f});
    Frames(10);
    EXPECT_EQ(first.Position(), (Vec2{-3.0f, 0.0f}));

    first.SetActive(true);
    first.GetComponent<RigidBody>()->SetVelocity({0.0f, 5.0f});
    scene.Remove(second);
    Frames(10);
    EXPECT_NEAR(first.Position().x, -3.0f, 1e-4f);
    EXPECT_GT(first.Position().y, 0.5f);

    GameObject& third = Ball("Third", {4.0f, 0.0f}, {-5.0f, 0.0f});
    Frames(10);
    EXPECT_LT(third.Position().x, 3.5f);
    EXPECT_EQ(scene.physics.BodyCount(), 2u);

    scene.Remove(first); // in flight
    Frames(10);
    EXPECT_LT(third.Position().x, 2.5f);
    EXPECT_EQ(scene.physics.BodyCount(), 1u);
}

// A group that code puts somewhere far away (more than a step's drive) is placed there: driving
// it would sweep through everything on the way at a huge speed.
TEST_F(PhysicsContacts, AFarJumpIsPlacedNotDriven) {
    GameObject& group = scene.CreateObject("Group");
    group.SetPosition({0.0f, 3.0f});
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    Box("Block", {}, {2.0f, 0.5f}, BodyType::Static, false, &group);
    GameObject& ball = Ball("Ball", {0.0f, 0.0f}, {});
    Frames(1);

    group.SetPosition({0.0f, -3.0f}); // across the resting ball
    Frames(2);

    EXPECT_TRUE(contacts->empty());
    EXPECT_EQ(ball.Position(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(scene.physics.QueryPoint({0.9f, -3.2f}).Get(), &group.Child(0));
}

// A kinematic body with a velocity of its own moves its object; code can still move the object
// on top of that.
TEST_F(PhysicsContacts, KinematicVelocityMovesTheObject) {
    GameObject& mover = Box("Mover", {0.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Kinematic);
    mover.GetComponent<RigidBody>()->SetVelocity({1.0f, 0.0f});
    Frames(50);
    EXPECT_NEAR(mover.Position().x, 1.0f, 1e-4f);

    mover.Translate({0.0f, 0.5f});
    Frames(50);
    EXPECT_NEAR(mover.Position().x, 2.0f, 1e-4f);
    EXPECT_NEAR(mover.Position().y, 0.5f, 1e-4f);
    EXPECT_EQ(mover.GetComponent<RigidBody>()->Velocity(), (Vec2{1.0f, 0.0f}));
}

// Without continuous collision a body may move, in one step, less than its own half thickness and
// the thinnest solid's together. One that goes faster is logged, once, by name.
struct TravelCase {
    const char* name;
    float speed; // with a ball of radius 0.1 and a wall 0.2 thick: the limit is 0.2 / 0.02 = 10
    bool logged;
};

class TravelContract : public PhysicsScene, public ::testing::WithParamInterface<TravelCase> {};

TEST_P(TravelContract, ABodyTooFastForItsStepIsLoggedOnce) {
    const testing_support::LogCapture log;
    scene.physics.SetGravity({});
    Box("Wall", {3.0f, 0.0f}, {0.2f, 4.0f}, BodyType::Static);
    Ball("Shot", {0.0f, 0.0f}, {GetParam().speed, 0.0f});
    Frames(20);

    const std::string text = log.Text();
    const auto reports = [&text] {
        std::size_t count = 0;
        for (std::size_t at = text.find("\"Shot\" moves"); at != std::string::npos;
             at = text.find("\"Shot\" moves", at + 1)) {
            ++count;
        }
        return count;
    }();
    EXPECT_EQ(reports, GetParam().logged ? 1u : 0u) << text;
}

INSTANTIATE_TEST_SUITE_P(Speeds, TravelContract,
                         ::testing::Values(TravelCase{"WithinTheContract", 9.5f, false},
                                           TravelCase{"BeyondIt", 12.0f, true}),
                         testing_support::CaseName{});

} // namespace
} // namespace hailstone
