#include "physics_test_support.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::LoggedContact;
using testing_support::PhysicsScene;
using Names = std::vector<std::string>;

using PhysicsTriggers = PhysicsScene;

struct CrossingCase {
    const char* name;
    float thickness; // of the trigger, along the ball's path
    float speed;
};

void PrintTo(const CrossingCase& c, std::ostream* out) {
    *out << c.name;
}

class TriggerCrossing : public PhysicsScene, public ::testing::WithParamInterface<CrossingCase> {};

// A ball crossing a trigger reports one begin on both sides and flies on unchanged, also when it
// is fast enough to jump over the trigger between two steps.
TEST_P(TriggerCrossing, ReportsOneBeginAndDoesNotDeflect) {
    const CrossingCase& c = GetParam();
    Box("Zone", {0.0f, 0.0f}, {c.thickness, 3.0f}, BodyType::Static, true);
    GameObject& ball = Ball("Ball", {-3.0f, 0.0f}, {c.speed, 0.0f}, 0.05f);

    Frames(static_cast<int>(6.0f / c.speed / 0.02f) + 2);

    EXPECT_EQ(ContactsOf("Ball"), Names{"trigger Zone"});
    EXPECT_EQ(ContactsOf("Zone"), Names{"trigger Ball"});
    EXPECT_FLOAT_EQ(ball.GetComponent<RigidBody>()->Velocity().x, c.speed);
    EXPECT_GT(ball.Position().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerCrossing,
                         ::testing::Values(CrossingCase{"ThickZoneSlowBall", 2.0f, 1.0f},
                                           CrossingCase{"ThinZoneFastestBall", 0.05f, 9.5f},
                                           // 1.2 units per step across a 0.05 unit trigger
                                           CrossingCase{"ThinZoneVeryFastBall", 0.05f, 60.0f}),
                         testing_support::CaseName{});

// Box2D reports no contact between a kinematic and a static body: a block riding on a wave group
// that reaches the static bottom zone is found by the world's own overlap pass, once.
TEST_F(PhysicsTriggers, BlockOfAKinematicGroupEntersTheStaticBottomZone) {
    Box("BottomZone", {0.0f, -4.0f}, {6.0f, 2.0f}, BodyType::Static, true);
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::FixedStep, [](GameObject& object) {
            object.SetLocalPosition(object.LocalPosition() - Vec2{0.0f, 0.05f});
        });
    Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &group);

    Frames(60); // the block's bottom edge passes y = -3 after 55 steps

    EXPECT_EQ(ContactsOf("Block"), Names{"trigger BottomZone"});
    EXPECT_EQ(ContactsOf("BottomZone"), Names{"trigger Block"});
    EXPECT_EQ(contacts->front().frame, 56);
}

// A ball turned into a trigger at run time, with gravity, falls through a solid box (no
// collision, one trigger begin) into the bottom zone, trigger against trigger.
TEST_F(PhysicsTriggers, RecalledBallFallsThroughABlockIntoTheZone) {
    Box("Block", {0.0f, 0.0f}, {1.0f, 0.5f}, BodyType::Static);
    Box("BottomZone", {0.0f, -3.0f}, {6.0f, 1.0f}, BodyType::Static, true);
    GameObject& ball = Ball("Ball", {0.0f, 1.5f}, {0.0f, 0.0f});
    Frames(1);
    ball.GetComponent<CircleCollider>()->SetTrigger(true);
    ball.GetComponent<RigidBody>()->gravityScale = 1.0f;

    Frames(60);

    EXPECT_EQ(ContactsOf("Ball"), (Names{"trigger Block", "trigger BottomZone"}));
    EXPECT_EQ(ContactsOf("Block"), Names{"trigger Ball"});
    EXPECT_EQ(ContactsOf("BottomZone"), Names{"trigger Ball"});
    EXPECT_LT(ball.Position().y, -2.5f);

    // Solid again: the next fall lands on the block.
    ball.SetPosition({0.0f, 1.5f});
    ball.GetComponent<RigidBody>()->SetVelocity({});
    ball.GetComponent<CircleCollider>()->SetTrigger(false);
    contacts->clear();
    Frames(60);
    ASSERT_FALSE(ContactsOf("Ball").empty());
    EXPECT_EQ(ContactsOf("Ball").front(), "collision Block");
}

// A component that takes only one kind of contact still gets it after the other kind reached its
// object first; the body and the collider, which take neither, are passed by.
TEST_F(PhysicsTriggers, EachComponentGetsTheKindOfContactItTakes) {
    struct CollisionsOnly : Component {
        int count = 0;
        void OnCollisionBegin(const Contact& /*contact*/) override { ++count; }
    };
    struct TriggersOnly : Component {
        int count = 0;
        void OnTriggerBegin(const Contact& /*contact*/) override { ++count; }
    };
    Box("Block", {0.0f, 0.0f}, {1.0f, 0.5f}, BodyType::Static);
    Box("BottomZone", {0.0f, -3.0f}, {6.0f, 1.0f}, BodyType::Static, true);
    GameObject& ball = Ball("Ball", {0.0f, 1.5f}, {0.0f, 0.0f});
    ball.GetComponent<RigidBody>()->gravityScale = 1.0f;
    auto& collisions = ball.AddComponent<CollisionsOnly>();
    auto& triggers = ball.AddComponent<TriggersOnly>();

    Frames(40); // lands on the block and bounces up again
    ASSERT_GE(collisions.count, 1);
    EXPECT_EQ(triggers.count, 0);
    const int landed = collisions.count;
    ball.GetComponent<CircleCollider>()->SetTrigger(true);
    Frames(60); // falls through the block into the zone

    EXPECT_EQ(triggers.count, 2);
    EXPECT_EQ(collisions.count, landed);
}

// A laser's beam is a trigger on a child of the laser, riding with the blocks on the wave
// group's body. Each frame it grows; each block it newly reaches reports one begin, in the
// frame the beam reached it; blocks in the rows next to it, edge to edge with the beam, are never
// reached. A second sweep reaches them again.
TEST_F(PhysicsTriggers, GrowingBeamReportsEachNewlyReachedBlockOnce) {
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    for (int i = 1; i <= 4; ++i) {
        GameObject& block =
            Box("Block" + std::to_string(i), {}, {0.5f, 0.5f}, BodyType::Static, false, &group);
        block.SetLocalPosition({0.6f * static_cast<float>(i), 0.0f});
    }
    GameObject& above = Box("Above", {}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    above.SetLocalPosition({0.6f, 0.5f});
    GameObject& laser = Box("Laser", {}, {0.5f, 0.5f}, BodyType::Static, true, &group);
    GameObject& beam = scene.CreateObject("Beam", laser.SelfRef());
    beam.SetLocalScale({0.0f, 1.0f});
    beam.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f});
    beam.GetComponent<BoxCollider>()->SetTrigger(true);
    Log(beam);
    // The half-length grows by 0.3 per frame to 3, then drops to 0 and grows again.
    int frame = 0;
    beam.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::Frame, [&frame](GameObject& object) {
            const float length = 0.3f * static_cast<float>(++frame % 11);
            object.SetLocalScale({length * 4.0f, 1.0f}); // base width 0.5: full width = 2 x length
        });

    Frames(21);

    std::vector<std::string> reached;
    std::vector<std::int64_t> frames;
    for (const LoggedContact& contact : *contacts) {
        if (contact.receiver == "Beam") {
            reached.push_back(contact.other);
            frames.push_back(contact.frame);
        }
    }
    // Block i's near edge is at 0.6 i - 0.25: reached when the half-length passes it. The beam is
    // sized in a frame and checked in the next frame's step.
    EXPECT_EQ(reached, (Names{"Block1", "Block2", "Block3", "Block4", "Block1", "Block2", "Block3",
                              "Block4"}));
    EXPECT_EQ(frames, (std::vector<std::int64_t>{3, 5, 7, 9, 14, 16, 18, 20}));
    EXPECT_TRUE(ContactsOf("Above").empty());
    EXPECT_EQ(ContactsOf("Block1"), (Names{"trigger Beam", "trigger Beam"}));
}

// The frames in which `receiver` got a trigger begin from `other`.
std::vector<std::int64_t> BeginFrames(const testing_support::ContactList& contacts,
                                      const std::string& receiver, const std::string& other) {
    std::vector<std::int64_t> frames;
    for (const LoggedContact& contact : contacts) {
        if (contact.receiver == receiver && contact.kind == "trigger" && contact.other == other) {
            frames.push_back(contact.frame);
        }
    }
    return frames;
}

// A group creeping down by a few thousandths a step is found in the very step its block first
// overlaps the static zone, however many steps the pass went without looking at the tree.
TEST_F(PhysicsTriggers, CreepingGroupEntersTheZoneInTheStepItFirstOverlaps) {
    Box("BottomZone", {0.0f, -4.0f}, {6.0f, 2.0f}, BodyType::Static, true);
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::FixedStep, [](GameObject& object) {
            object.SetLocalPosition(object.LocalPosition() - Vec2{0.0f, 0.003f});
        });
    Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &group);

    // The bottom edge starts 2.75 above the zone; the shapes, each shrunk by a thousandth,
    // overlap once it has come 2.752 down: after 917.3 steps.
    Frames(930);

    EXPECT_EQ(BeginFrames(*contacts, "BottomZone", "Block"), (std::vector<std::int64_t>{918}));
}

// On a field where nothing moves, a trigger still sees what changes near it: a block growing
// until it reaches it, a block made inside it, and one made again where a dropped one was.
TEST_F(PhysicsTriggers, StillFieldReportsBlocksThatGrowOrAppearInATrigger) {
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    Box("Laser", {}, {0.5f, 0.5f}, BodyType::Static, true, &group);
    GameObject& growing =
        Box("Growing", {1.0f, 0.0f}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    int frame = 0;
    growing.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::Frame, [&frame](GameObject& object) {
            // Its near edge, at 1 - width / 2, passes the laser's at 0.25 when sized in frame 21.
            if (++frame <= 30) {
                object.GetComponent<BoxCollider>()->SetSize(
                    {0.5f + 0.05f * static_cast<float>(frame), 0.5f});
            }
        });
    Frames(40);
    EXPECT_EQ(BeginFrames(*contacts, "Laser", "Growing"), (std::vector<std::int64_t>{22}));

    GameObject& made = Box("Made", {-0.3f, 0.0f}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    Frames(20);
    EXPECT_EQ(BeginFrames(*contacts, "Laser", "Made"), (std::vector<std::int64_t>{41}));

    scene.Remove(made);
    Frames(1);
    Box("MadeAgain", {-0.3f, 0.0f}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    Frames(20);
    EXPECT_EQ(BeginFrames(*contacts, "Laser", "MadeAgain"), (std::vector<std::int64_t>{62}));
}

} // namespace
} // namespace hailstone

namespace hailstone {
namespace {

// A routine started by a contact steps by the frame, so its first step must read the frame's delta
// time even though the contact is reported inside a fixed step; OnFixedStep reads the fixed one.
TEST_F(PhysicsTriggers, ContactCallbacksReadTheFrameDeltaAndFixedStepsTheFixedOne) {
    constexpr float kFrame = 1.0f / 60.0f;
    std::vector<float> inFixedSteps;
    std::vector<float> inContacts;
    GameObject& zone = Box("Zone", {0.0f, 0.0f}, {1.0f, 3.0f}, BodyType::Static, true);
    zone.GetComponent<testing_support::ContactLog>()->onContact =
        [&](testing_support::ContactLog& log, const Contact&) {
            inContacts.push_back(log.GetScene().time.deltaTime);
        };
    zone.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::FixedStep,
        [&](GameObject& self) { inFixedSteps.push_back(self.GetScene().time.deltaTime); });
    Ball("Ball", {-2.0f, 0.0f}, {10.0f, 0.0f});

    for (int frame = 0; frame < 30; ++frame) {
        scene.Frame(kFrame);
    }

    ASSERT_EQ(inContacts.size(), 1u);
    EXPECT_EQ(inContacts[0], kFrame);
    ASSERT_FALSE(inFixedSteps.empty());
    for (float delta : inFixedSteps) {
        EXPECT_EQ(delta, scene.time.fixedDeltaTime);
    }
}

} // namespace
} // namespace hailstone
