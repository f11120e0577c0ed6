/*
 * Checks that Scene::Instantiate builds an object by running a recipe, a function that fills in a
 * new GameObject. A recipe can be passed directly, or registered under a name and looked up with
 * FindTemplate. The tests cover separate state for each clone, world and local placement under a
 * parent, and recipes that are missing or throw.
 */
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"

#include <gtest/gtest.h>
#include <stdexcept>

namespace hailstone {
namespace {

class Block : public Component {
public:
    int hp = 0;
};

// The recipe of a block: a sprite, a hit-point text as a child, and its own settings.
void BlockRecipe(GameObject& object) {
    object.name = "Block";
    object.tag = "Block";
    object.SetLocalScale({0.5f, 0.5f});
    object.AddComponent<Block>().hp = 10;
    object.AddComponent<SpriteRenderer>().color = {1, 0, 0, 1};
    GameObject& text = object.GetScene().CreateObject("hpText", object.SelfRef());
    text.SetLocalPosition({0, 0.25f});
    text.AddComponent<WorldText>().text = "10";
}

TEST(Templates, CloneCarriesComponentsChildrenAndSettings) {
    Scene scene;
    scene.RegisterTemplate("block", BlockRecipe);
    ASSERT_TRUE(scene.HasTemplate("block"));
    GameObject& first = scene.Instantiate(scene.FindTemplate("block"));
    GameObject& second = scene.Instantiate(scene.FindTemplate("block"), {}, Vec2{1, 2}, 90.0f);
    first.GetComponent<Block>()->hp = 3;

    EXPECT_EQ(second.GetComponent<Block>()->hp, 10);
    EXPECT_EQ(second.tag, "Block");
    EXPECT_EQ(second.GetComponent<SpriteRenderer>()->color, (Color{1, 0, 0, 1}));
    ASSERT_EQ(second.ChildCount(), 1u);
    EXPECT_EQ(second.GetComponentInChildren<WorldText>()->text, "10");
    EXPECT_EQ(second.Position(), (Vec2{1, 2}));
    EXPECT_FLOAT_EQ(second.Rotation(), 90.0f);
    // At half scale the text's offset is (0, 0.125), and a left turn of 90 degrees makes it
    // (-0.125, 0). Added to the parent's (1, 2), that gives x = 0.875.
    EXPECT_NEAR(second.Child(0).Position().x, 0.875f, 1e-5f); // (0, 0.25) halved and turned left
}

TEST(Templates, ParentGivenWithWorldPlacementOrWithTheRecipesLocalOne) {
    Scene scene;
    GameObject& group = scene.CreateObject("group");
    group.SetLocalPosition({0, 5});
    // A placement given here is in world space, so the local position is worked out from it: (1,
    // 1) minus the group's (0, 5) is (1, -4). Without one, the recipe's (2, 0) below stays local
    // and lands at (2, 5).
    GameObject& placed = scene.Instantiate(BlockRecipe, group.SelfRef(), Vec2{1, 1});
    EXPECT_EQ(placed.Parent().Get(), &group);
    EXPECT_EQ(placed.Position(), (Vec2{1, 1}));
    EXPECT_EQ(placed.LocalPosition(), (Vec2{1, -4}));

    GameObject& local = scene.Instantiate(
        [](GameObject& object) {
            object.SetLocalPosition({2, 0});
        },
        group.SelfRef());
    EXPECT_EQ(local.Position(), (Vec2{2, 5}));
}

TEST(Templates, MissingOrFailingTemplate) {
    Scene scene;
    EXPECT_FALSE(scene.FindTemplate("perfectWave3"));
    EXPECT_THROW(scene.Instantiate(scene.FindTemplate("perfectWave3")), std::invalid_argument);

    auto failing = [](GameObject& object) {
        // The component is added before the throw, so there is a Block that FindSingle must
        // already pass over before the next frame.
        object.AddComponent<Block>();
        throw std::runtime_error("bad recipe");
    };
    EXPECT_THROW(scene.Instantiate(failing), std::runtime_error);
    // The half-built clone takes no part in the game and is gone after the frame.
    EXPECT_FALSE(scene.FindSingle<Block>());
    scene.Frame(0.02f);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

} // namespace
} // namespace hailstone
