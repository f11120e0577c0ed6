#include "physics_test_support.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::PhysicsScene;

using PhysicsColliders = PhysicsScene;

// A block on a wave group that stands still, under a field root. Nothing moves, so only the
// change itself can bring the block's fixture up to date.
struct ChangeCase {
    const char* name;
    bool circle; // a circle of radius 0.25 instead of a 0.5 box
    void (*change)(GameObject& block);
    Vec2 reachedAt;             // in the block's shape after the change, not before
    std::optional<Vec2> leftAt; // in it before the change, not after
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class ColliderChange : public PhysicsScene, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ColliderChange, TakesEffectAtTheNextStep) {
    const ChangeCase& c = GetParam();
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& field = scene.CreateObject("Field");
    GameObject& group = scene.CreateObject("Group", field.SelfRef());
    group.SetLocalPosition({0.0f, 3.0f});
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    GameObject& block = scene.CreateObject("Block", group.SelfRef());
    if (c.circle) {
        block.AddComponent<CircleCollider>().SetRadius(0.25f);
    } else {
        block.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f});
    }
    Frames(3);
    ASSERT_EQ(scene.physics.QueryPoint(c.reachedAt).Get(), nullptr);

    c.change(block);
    Frames(1);

    EXPECT_EQ(scene.physics.QueryPoint(c.reachedAt).Get(), &block);
    if (c.leftAt) {
        EXPECT_EQ(scene.physics.QueryPoint(*c.leftAt).Get(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColliderChange,
    ::testing::Values(ChangeCase{"BoxSize",
                                 false,
                                 [](GameObject& block) {
                                     block.GetComponent<BoxCollider>()->SetSize({1.5f, 1.5f});
                                 },
                                 {0.7f, 3.0f},
                                 std::nullopt},
                      ChangeCase{"CircleRadius",
                                 true,
                                 [](GameObject& block) {
                                     block.GetComponent<CircleCollider>()->SetRadius(0.75f);
                                 },
                                 {0.7f, 3.0f},
                                 std::nullopt},
                      ChangeCase{"Offset",
                                 false,
                                 [](GameObject& block) {
                                     block.GetComponent<BoxCollider>()->SetOffset({1.0f, 0.0f});
                                 },
                                 {1.1f, 3.0f},
                                 Vec2{0.0f, 3.0f}},
                      // The group's body is not below what moved: its scale changed all the same.
                      ChangeCase{
                          "ScaleAboveTheBody",
                          false,
                          [](GameObject& block) {
                              block.ParentObject()->ParentObject()->SetLocalScale({3.0f, 3.0f});
                          },
                          {0.7f, 9.0f},
                          std::nullopt}),
    testing_support::CaseName{});

// A block whose filter stops meeting the balls lets a ball through to the block behind it; the
// group stands still, so the new filter is all that changed.
TEST_F(PhysicsColliders, AFilterChangedOnAStillGroupLetsABallThrough) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& group = scene.CreateObject("Group");
    group.SetPosition({0.0f, 3.0f});
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    GameObject& near = Box("Near", {0.0f, -1.0f}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    Box("Far", {0.0f, 1.0f}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    GameObject& ball = Ball("Ball", {0.0f, 0.0f}, {0.0f, 5.0f});
    ball.GetComponent<CircleCollider>()->SetFilter(0x0002, 0xFFFF);
    Frames(2);
    ASSERT_TRUE(ContactsOf("Ball").empty());

    near.GetComponent<BoxCollider>()->SetFilter(0x0001, 0xFFFD); // every category but the balls'
    Frames(40);

    EXPECT_EQ(ContactsOf("Ball"), (std::vector<std::string>{"collision Far"}));
    EXPECT_TRUE(ContactsOf("Near").empty());
}

// A block moved from one group to another rides on the new group's body from then on, also when
// the old group goes in the same frame; moved under an object with no body anywhere above it, it
// gets a body of its own that follows that object.
TEST_F(PhysicsColliders, ABlockFollowsWhereItWasMoved) {
    GameObject& first = scene.CreateObject("First");
    first.AddComponent<RigidBody>().type = BodyType::Kinematic;
    GameObject& second = scene.CreateObject("Second");
    second.SetPosition({0.0f, 3.0f});
    second.AddComponent<RigidBody>().type = BodyType::Kinematic;
    GameObject& block = Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &first);
    Frames(2);
    ASSERT_EQ(scene.physics.QueryPoint({0.0f, 0.0f}).Get(), &block);

    block.SetParent(second.SelfRef(), false);
    scene.Remove(first);
    Frames(2);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 0.0f}).Get(), nullptr);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 3.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.BodyCount(), 1u);

    block.SetLocalScale({3.0f, 3.0f});
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({0.7f, 3.0f}).Get(), &block);

    GameObject& holder = scene.CreateObject("Holder");
    block.SetParent(holder.SelfRef(), false);
    Frames(1);
    holder.SetPosition({2.0f, 0.0f});
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.7f, 0.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 3.0f}).Get(), nullptr);
    EXPECT_EQ(scene.physics.BodyCount(), 2u);
}

// A body added above a block carries it, also when the block came below that object after it
// took part in physics: it gives up the body of its own it had until then.
TEST_F(PhysicsColliders, ABodyAddedAboveABlockMovedThereCarriesIt) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& row = scene.CreateObject("Row");
    GameObject& block = Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &row);
    GameObject& group = scene.CreateObject("Group");
    Frames(1);
    row.SetParent(group.SelfRef(), false);
    Frames(1);
    ASSERT_EQ(scene.physics.BodyCount(), 1u); // the block's own

    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.SetPosition({0.0f, 3.0f});
    Frames(2);
    EXPECT_EQ(scene.physics.BodyCount(), 1u); // the group's
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 3.0f}).Get(), &block);
}

// A block grown on a group that moves at every step: the fixture's bounds in the broad phase cover
// its new box where the step began as well as where it ended, not the old box at the start (the
// bounds Box2D worked out for the old box there must not be reused).
TEST_F(PhysicsColliders, ABlockGrownOnAMovingGroupIsBoundedWhereTheStepBegan) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.AddComponent<testing_support::Stepper>(
        testing_support::Stepper::When::FixedStep, [](GameObject& moved) {
            moved.SetPosition(moved.Position() + Vec2{0.0f, -0.1f});
        });
    GameObject& block = Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    Frames(3);
    const b2Body* body = scene.physics.Box2DWorld().GetBodyList();
    while (body != nullptr && body->GetType() != b2_kinematicBody) {
        body = body->GetNext();
    }
    ASSERT_NE(body, nullptr);
    const b2Vec2 start = body->GetPosition(); // where the next step begins

    block.GetComponent<BoxCollider>()->SetSize({2.0f, 2.0f});
    Frames(1);

    ASSERT_LT(body->GetPosition().y, start.y);
    const b2AABB& bounds = body->GetFixtureList()->GetAABB(0);
    EXPECT_LE(bounds.lowerBound.x, start.x - 1.0f);
    EXPECT_GE(bounds.upperBound.x, start.x + 1.0f);
    EXPECT_GE(bounds.upperBound.y, start.y + 1.0f);
    EXPECT_LE(bounds.lowerBound.y, body->GetPosition().y - 1.0f);
}

// Several fixtures of one group changed in the same step, in another order than they were made,
// with one made and one dropped beside them: each one's bounds are brought up to date, the
// others' stay where they were. The group is static, so Box2D's step moves none of its bounds.
TEST_F(PhysicsColliders, EveryFixtureChangedOnAGroupInOneStepIsFoundWhereItNowReaches) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Static;
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 5; ++i) {
        const Vec2 at{2.0f * static_cast<float>(i), 0.0f};
        blocks.push_back(
            &Box("Block" + std::to_string(i), at, {0.5f, 0.5f}, BodyType::Static, false, &group));
    }
    Frames(2);
    for (const int grown : {4, 0, 2}) {
        blocks[static_cast<std::size_t>(grown)]->GetComponent<BoxCollider>()->SetSize({0.5f, 1.5f});
    }
    scene.Remove(*blocks[3]);
    GameObject& added = Box("Added", {0.0f, 3.0f}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    Frames(1);

    for (const int grown : {0, 2, 4}) {
        const float x = 2.0f * static_cast<float>(grown);
        EXPECT_EQ(scene.physics.QueryPoint({x, 0.7f}).Get(),
                  blocks[static_cast<std::size_t>(grown)])
            << "block " << grown;
    }
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 0.0f}).Get(), blocks[1]);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 0.7f}).Get(), nullptr);
    EXPECT_EQ(scene.physics.QueryPoint({6.0f, 0.0f}).Get(), nullptr);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 3.0f}).Get(), &added);
}

// Blocks grown on several still groups in one step, the later groups' first, are each found where
// they now reach; a group removed in that frame takes its block with it.
TEST_F(PhysicsColliders, FixturesChangedOnSeveralGroupsInOneStepAreEachFoundWhereTheyReach) {
    scene.physics.SetGravity({0.0f, 0.0f});
    std::vector<GameObject*> blocks;
    for (int i = 0; i < 3; ++i) {
        GameObject& group = scene.CreateObject("Group" + std::to_string(i));
        group.SetPosition({3.0f * static_cast<float>(i), 0.0f});
        group.AddComponent<RigidBody>().type = BodyType::Static;
        blocks.push_back(
            &Box("Block" + std::to_string(i), {}, {0.5f, 0.5f}, BodyType::Static, false, &group));
    }
    Frames(2);
    for (GameObject* block : {blocks[2], blocks[0], blocks[1]}) {
        block->GetComponent<BoxCollider>()->SetSize({0.5f, 1.5f});
    }
    scene.Remove(*blocks[1]->ParentObject());
    Frames(1);

    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 0.7f}).Get(), blocks[0]);
    EXPECT_EQ(scene.physics.QueryPoint({6.0f, 0.7f}).Get(), blocks[2]);
    EXPECT_EQ(scene.physics.QueryPoint({3.0f, 0.0f}).Get(), nullptr);
    EXPECT_EQ(scene.physics.BodyCount(), 2u);
}

// Every collider on an object moved through the object between it and its body follows, the
// second one too, also after the first has left.
TEST_F(PhysicsColliders, EveryColliderOnAnObjectFollowsItsMove) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Static;
    GameObject& row = scene.CreateObject("Row", group.SelfRef());
    GameObject& block = scene.CreateObject("Block", row.SelfRef());
    auto& box = block.AddComponent<BoxCollider>();
    box.SetSize({0.5f, 0.5f});
    block.AddComponent<CircleCollider>().SetRadius(0.25f);
    block.AddComponent<CircleCollider>().SetOffset({2.0f, 0.0f});
    Frames(1);
    ASSERT_EQ(scene.physics.QueryPoint({2.0f, 0.0f}).Get(), &block);

    row.SetLocalPosition({0.0f, 3.0f});
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 3.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 3.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 0.0f}).Get(), nullptr);

    box.SetEnabled(false);
    row.SetLocalPosition({0.0f, 6.0f});
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 6.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 3.0f}).Get(), nullptr);
}

// A block rides on its group through an object between them. Moving that object, or one the
// block was moved under later on the same group, moves the block's fixture on the group's body.
TEST_F(PhysicsColliders, ABlockFollowsTheObjectsBetweenItAndItsBody) {
    scene.physics.SetGravity({0.0f, 0.0f});
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Static;
    GameObject& row = scene.CreateObject("Row", group.SelfRef());
    GameObject& block = Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &row);
    Frames(2);
    ASSERT_EQ(scene.physics.QueryPoint({0.0f, 0.0f}).Get(), &block);

    row.SetLocalPosition({0.0f, 2.0f});
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 2.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 0.0f}).Get(), nullptr);

    GameObject& holder = scene.CreateObject("Holder", group.SelfRef());
    GameObject& shelf = scene.CreateObject("Shelf", holder.SelfRef());
    block.SetParent(shelf.SelfRef(), true);
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 2.0f}).Get(), &block);
    holder.SetLocalRotation(90.0f); // (0, 2) turns to (-2, 0)
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({-2.0f, 0.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({0.0f, 2.0f}).Get(), nullptr);
    row.SetLocalPosition({0.0f, 5.0f}); // no longer above the block
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({-2.0f, 0.0f}).Get(), &block);
    EXPECT_EQ(scene.physics.BodyCount(), 1u);
}

} // namespace
} // namespace hailstone
