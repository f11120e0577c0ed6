#include "engine/graphics/sprite_renderer.hpp"
#include "physics_test_support.hpp"

#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

using testing_support::PhysicsScene;

using PhysicsQuery = PhysicsScene;

// Three overlapping colliders around the origin: the bottom zone (a trigger with no picture), a
// block drawn at order 5, and a badge drawn at order `badgeOrder` on top of the block's corner.
struct QueryCase {
    const char* name;
    int badgeOrder;
    Vec2 point;
    const char* expected; // "" for none
};

void PrintTo(const QueryCase& c, std::ostream* out) {
    *out << c.name;
}

class PointQuery : public PhysicsScene, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(PointQuery, FindsTheTopmostCollider) {
    const QueryCase& c = GetParam();
    Box("Zone", {0.0f, 0.0f}, {4.0f, 4.0f}, BodyType::Static, true);
    Box("Block", {0.0f, 0.0f}, {1.0f, 1.0f}, BodyType::Static)
        .AddComponent<SpriteRenderer>()
        .sortingOrder = 5;
    Box("Badge", {0.5f, 0.5f}, {0.4f, 0.4f}, BodyType::Static, true)
        .AddComponent<SpriteRenderer>()
        .sortingOrder = c.badgeOrder;
    Frames(1);

    const GameObject* hit = scene.physics.QueryPoint(c.point).Get();
    EXPECT_EQ(hit != nullptr ? hit->name : "", c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointQuery,
    ::testing::Values(QueryCase{"BlockOverTheUndrawnZone", 0, {-0.3f, -0.3f}, "Block"},
                      QueryCase{"OnlyTheZone", 0, {1.5f, -1.5f}, "Zone"},
                      QueryCase{"HigherOrderOnTop", 9, {0.45f, 0.45f}, "Badge"},
                      QueryCase{"LowerOrderBelow", 1, {0.45f, 0.45f}, "Block"},
                      QueryCase{"TieGoesToTheLaterCollider", 5, {0.45f, 0.45f}, "Badge"},
                      QueryCase{"Nothing", 0, {3.0f, 3.0f}, ""}),
    testing_support::CaseName{});

// A collider's extent follows its object's world scale, through its parents and when it changes
// after the collider was made; an inactive object is not found.
TEST_F(PhysicsQuery, ExtentFollowsTheWorldScale) {
    GameObject& group = scene.CreateObject("Group");
    group.AddComponent<RigidBody>().type = BodyType::Kinematic;
    group.SetLocalScale({2.0f, 2.0f});
    GameObject& block = Box("Block", {}, {0.5f, 0.5f}, BodyType::Static, false, &group);
    block.SetLocalPosition({1.0f, 0.0f}); // world (2, 0), half-extent 0.5
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.45f, 0.45f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({2.55f, 0.0f}).Get(), nullptr);

    block.SetLocalScale({1.5f, 1.0f}); // half-extent 0.75 across, 0.5 up
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.7f, 0.45f}).Get(), &block);
    EXPECT_EQ(scene.physics.QueryPoint({2.7f, 0.55f}).Get(), nullptr);

    block.SetLocalScale({0.0f, 1.0f}); // no extent: touches nothing
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 0.0f}).Get(), nullptr);

    block.SetLocalScale({1.0f, 1.0f});
    group.SetActive(false);
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 0.0f}).Get(), nullptr);
    group.SetActive(true);
    Frames(1);
    EXPECT_EQ(scene.physics.QueryPoint({2.0f, 0.0f}).Get(), &block);
}

} // namespace
} // namespace hailstone
