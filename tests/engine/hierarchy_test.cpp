/*
 * Checks the tree of objects: how placements combine through parents, how reparenting treats them,
 * how activity is inherited, and how components are found. World values are kept between calls, so
 * several tests read a value first, change something above it and read again; without the first
 * read there would be nothing out of date to catch. Those tests compare with a newly built chain
 * bit for bit, while the plain geometry tests allow a small tolerance. The search tests rely on
 * the order in which objects and components were added.
 */
#include "engine/scene.hpp"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// Turns go through floating-point sines and cosines, so even a quarter turn need not give exact
// whole numbers.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

// The label tells several components of one class apart in search results.
class Named : public Component {
public:
    explicit Named(std::string text) : label(std::move(text)) {}
    std::string label;
};

// In the first two search tests no object has one, so looking for it must find nothing. In the
// lookup by class it is added first and has to be passed over.
class Other : public Component {};

class HierarchyTest : public ::testing::Test {
protected:
    // Members are initialised in the order they are declared: the parent needs the scene, and the
    // child needs the parent.
    Scene scene;
    // A parent at (2, 1), turned 90 degrees counter-clockwise and scaled by 2.
    GameObject& parent = MakeParent();
    GameObject& child = scene.CreateObject("child", parent.SelfRef());

    GameObject& MakeParent() {
        GameObject& object = scene.CreateObject("parent");
        object.SetLocalPosition({2, 1});
        object.SetLocalRotation(90);
        object.SetLocalScale({2, 2});
        return object;
    }
};

TEST_F(HierarchyTest, WorldPlacementComposesThroughParents) {
    child.SetLocalPosition({1, 0});
    child.SetLocalRotation(10);
    child.SetLocalScale({0.5f, 3});
    ExpectNear(child.Position(), {2, 3}); // (1, 0) scaled to (2, 0), turned to (0, 2)
    // Angles add up: 90 from the parent and 10 of its own.
    EXPECT_NEAR(child.Rotation(), 100, kTolerance);
    // Scales multiply axis by axis: 2 times 0.5 is 1, and 2 times 3 is 6.
    ExpectNear(child.WorldScale(), {1, 6});
    // The direction (0, 1) turned by the world angle of 100 degrees, which is (-sin 100, cos 100).
    // Scale has no part in it, so the length stays 1.
    ExpectNear(child.Up(), {-0.98481f, -0.17365f});
    // Into world space and back again must return the starting point.
    ExpectNear(parent.InverseTransformPoint(parent.TransformPoint({0.3f, -0.7f})), {0.3f, -0.7f});
}

TEST_F(HierarchyTest, WorldSettersAdjustLocalValues) {
    child.SetPosition({0, 1});
    ExpectNear(child.LocalPosition(), {0, 1}); // two units left of the parent, along its local +y
    child.SetRotation(45);
    // The local angle is what is left after the parent's turn: 45 minus 90.
    EXPECT_NEAR(child.LocalRotation(), -45, kTolerance);
    child.Translate({0, 2});
    // The move is in world units along the world axes: from (0, 1) by (0, 2), whatever the turn of
    // the child or the scale of the parent.
    ExpectNear(child.Position(), {0, 3});
}

// Caches of what an object places (its colliders' fixtures, say) look again only when its
// transform version grows: a write of the value it holds is no change, any other write is.
TEST_F(HierarchyTest, OnlyAChangedTransformGrowsItsVersions) {
    // Written once before the versions are read, so the same writes below are certain to repeat a
    // held value.
    child.SetLocalScale({1, 1});
    child.SetLocalPosition({0, 0});
    const std::uint64_t own = child.TransformVersion();
    const std::uint64_t below = parent.DescendantsVersion();
    child.SetLocalScale({1, 1});
    child.SetLocalPosition({0, 0});
    child.SetLocalRotation(child.LocalRotation());
    EXPECT_EQ(child.TransformVersion(), own);
    EXPECT_EQ(parent.DescendantsVersion(), below);
    // The two zeros compare equal but differ in their bits, so the check for a change has to be
    // stricter than ==.
    child.SetLocalPosition({-0.0f, 0}); // another value, though equal to 0
    child.SetLocalScale({1, 1.5f});
    // One step for each of the two real changes, and the parent's count for its descendants grows
    // by the same two.
    EXPECT_EQ(child.TransformVersion(), own + 2);
    EXPECT_EQ(parent.DescendantsVersion(), below + 2);
}

TEST_F(HierarchyTest, ReparentingKeepsOrResetsWorldPlacement) {
    GameObject& loose = scene.CreateObject("loose");
    loose.SetLocalPosition({4, 5});
    loose.SetLocalRotation(30);
    loose.SetLocalScale({4, 2});

    // By default the world placement is kept and the local values are worked out anew: the angle
    // becomes 30 - 90 = -60 and the scale (4, 2) / (2, 2) = (2, 1).
    loose.SetParent(parent.SelfRef());
    ExpectNear(loose.Position(), {4, 5});
    EXPECT_NEAR(loose.Rotation(), 30, kTolerance);
    ExpectNear(loose.WorldScale(), {4, 2});

    // An empty reference makes the object a root. With `false` the local values stay, so the -60
    // and (2, 1) worked out above now show as world values.
    loose.SetParent({}, false);
    EXPECT_EQ(loose.Parent().Get(), nullptr);
    EXPECT_NEAR(loose.Rotation(), -60, kTolerance); // the local values stayed
    ExpectNear(loose.WorldScale(), {2, 1});
    loose.SetParent(parent.SelfRef(), false);
    ExpectNear(loose.LocalScale(), {2, 1});
    ASSERT_EQ(parent.ChildCount(), 2u);
    // The fixture's child was there first, so the object that joined later comes second.
    EXPECT_EQ(&parent.Child(1), &loose);
}

// The local transforms of a chain of three objects, root first.
struct Chain {
    struct Link {
        Vec2 position;
        float degrees = 0.0f;
        Vec2 scale{1.0f, 1.0f};
    };
    Link links[3];
};

// Returns the last link, the leaf; the others are reached through its parents. Each call adds a
// separate chain to the scene, so earlier chains are left as they are.
GameObject& BuildChain(Scene& scene, const Chain& chain) {
    GameObject* object = nullptr;
    for (const Chain::Link& link : chain.links) {
        object =
            &scene.CreateObject("link", object != nullptr ? object->SelfRef() : Ref<GameObject>{});
        object->SetLocalPosition(link.position);
        object->SetLocalRotation(link.degrees);
        object->SetLocalScale(link.scale);
    }
    return *object;
}

// Exact comparison, without a tolerance and with 0 and -0 told apart. T must be trivially copyable
// and a multiple of four bytes in size, because the word count is rounded down; a Vec2 gives two
// words.
template <class T>
std::vector<std::uint32_t> Bits(const T& value) {
    std::vector<std::uint32_t> bits(sizeof(T) / sizeof(std::uint32_t));
    std::memcpy(bits.data(), &value, sizeof(T));
    return bits;
}

// `kept` has been read before and may answer from stored values, while `fresh` has to work
// everything out.
void ExpectSameWorld(const GameObject& kept, const GameObject& fresh) {
    EXPECT_EQ(Bits(kept.Position()), Bits(fresh.Position()));
    EXPECT_EQ(Bits(kept.Rotation()), Bits(fresh.Rotation()));
    EXPECT_EQ(Bits(kept.WorldScale()), Bits(fresh.WorldScale()));
    EXPECT_EQ(Bits(kept.TransformPoint({0.3f, -0.7f})), Bits(fresh.TransformPoint({0.3f, -0.7f})));
    EXPECT_EQ(Bits(kept.InverseTransformPoint({0.3f, -0.7f})),
              Bits(fresh.InverseTransformPoint({0.3f, -0.7f})));
    EXPECT_EQ(Bits(kept.Up()), Bits(fresh.Up()));
}

// World values are kept between calls: after any change above, an object whose values were
// read before gives the very same floats as a new chain built with the same local transforms.
TEST(KeptWorldTransform, FollowsEveryChangeAboveBitForBit) {
    struct Change {
        const char* name;
        // Makes the same change twice, to the live objects and to the description in `chain`, so
        // that a chain built afterwards should match the live one.
        void (*apply)(GameObject& root, GameObject& middle, GameObject& leaf, Chain& chain);
    };
    const Change changes[] = {
        {"root moved",
         [](GameObject& root, GameObject&, GameObject&, Chain& chain) {
             chain.links[0].position = {-3.25f, 0.7f};
             root.SetLocalPosition(chain.links[0].position);
         }},
        {"middle turned",
         [](GameObject&, GameObject& middle, GameObject&, Chain& chain) {
             chain.links[1].degrees = 33.3f;
             middle.SetLocalRotation(chain.links[1].degrees);
         }},
        {"root scaled unevenly",
         [](GameObject& root, GameObject&, GameObject&, Chain& chain) {
             chain.links[0].scale = {0.55f, 1.7f};
             root.SetLocalScale(chain.links[0].scale);
         }},
        {"leaf moved in world units",
         [](GameObject&, GameObject&, GameObject& leaf, Chain& chain) {
             leaf.SetPosition({1.1f, -2.9f});
             // The local position is taken from the object and not calculated here: the new chain
             // must start from the very same floats.
             chain.links[2].position = leaf.LocalPosition();
         }},
        {"middle under a new root, local values kept",
         [](GameObject&, GameObject& middle, GameObject&, Chain& chain) {
             Scene& scene = middle.GetScene();
             GameObject& other = scene.CreateObject("other");
             // The description's root becomes the new one, because `middle` hangs under `other`
             // from now on. The old root stays in the scene but no longer counts.
             chain.links[0] = {{7.5f, -1.25f}, -120.0f, {2.0f, 2.0f}};
             other.SetLocalPosition(chain.links[0].position);
             other.SetLocalRotation(chain.links[0].degrees);
             other.SetLocalScale(chain.links[0].scale);
             middle.SetParent(other.SelfRef(), false);
         }},
    };
    Scene scene;
    Chain chain;
    chain.links[0] = {{2.0f, 1.0f}, 90.0f, {2.0f, 2.0f}};
    chain.links[1] = {{0.67f, -0.3f}, 0.0f, {0.55f, 0.55f}};
    chain.links[2] = {{0.1f, 0.2f}, 10.0f, {0.5f, 3.0f}};
    GameObject& leaf = BuildChain(scene, chain);
    GameObject& middle = *leaf.ParentObject();
    // This read also makes the leaf keep its world values before the first change.
    ExpectSameWorld(leaf, BuildChain(scene, chain));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Looked up in each round, since a change may have given `middle` another root. The
        // changes also build on one another; the chain is not reset between them.
        GameObject& root = *middle.ParentObject();
        ExpectSameWorld(middle, *BuildChain(scene, chain).ParentObject()); // both kept now
        change.apply(root, middle, leaf, chain);
        // Built only after the change, from the description that the change has updated.
        const GameObject& fresh = BuildChain(scene, chain);
        ExpectSameWorld(leaf, fresh);
        ExpectSameWorld(middle, *fresh.ParentObject());
    }
}

// One part read alone is kept alone, and still follows a change at the root.
TEST(KeptWorldTransform, APartReadAloneFollowsTheRoot) {
    using Part = std::vector<std::uint32_t> (*)(const GameObject&);
    // Each entry reads a single kind of world value, so that no other read can bring it up to date
    // by chance.
    const Part parts[] = {
        [](const GameObject& object) { return Bits(object.Position()); },
        [](const GameObject& object) { return Bits(object.Rotation()); },
        [](const GameObject& object) { return Bits(object.WorldScale()); },
        [](const GameObject& object) {
            return Bits(object.TransformPoint({0.3f, -0.7f}));
        },
    };
    for (std::size_t index = 0; index < std::size(parts); ++index) {
        const Part part = parts[index];
        // A new scene for each part: the leaf must not have had any other value read before.
        Scene scene;
        Chain chain;
        chain.links[0] = {{2.0f, 1.0f}, 90.0f, {2.0f, 2.0f}};
        chain.links[1] = {{0.67f, -0.3f}, 15.0f, {0.55f, 0.55f}};
        GameObject& leaf = BuildChain(scene, chain);
        // The result is not needed; the read itself makes the leaf keep this part.
        part(leaf);
        chain.links[0] = {{-1.0f, 4.0f}, 45.0f, {1.5f, 0.5f}};
        GameObject& root = *leaf.ParentObject()->ParentObject();
        // Position, angle and scale all change, so whichever part is read has an outdated value to
        // replace.
        root.SetLocalPosition(chain.links[0].position);
        root.SetLocalRotation(chain.links[0].degrees);
        root.SetLocalScale(chain.links[0].scale);
        EXPECT_EQ(part(leaf), part(BuildChain(scene, chain))) << "part " << index;
    }
}

// A parent's change reaches the children that kept a part worked out from it: not one that has
// left it since, nor one removed, and still the one that stayed.
TEST(KeptWorldTransform, AParentLetsGoOfChildrenThatLeftIt) {
    Scene scene;
    GameObject& group = scene.CreateObject("group");
    GameObject& other = scene.CreateObject("other");
    other.SetLocalPosition({0.0f, 5.0f});
    GameObject& stays = scene.CreateObject("stays", group.SelfRef());
    GameObject& moves = scene.CreateObject("moves", group.SelfRef());
    GameObject& removed = scene.CreateObject("removed", group.SelfRef());
    for (GameObject* child : {&stays, &moves, &removed}) {
        child->SetLocalPosition({1.0f, 0.0f});
        // Compared exactly: the group is at the origin without turn or scale, so only whole
        // numbers are added.
        EXPECT_EQ(child->Position(), (Vec2{1.0f, 0.0f})); // kept from here on
    }
    moves.SetParent(other.SelfRef(), false);
    // The local (1, 0) was kept, and the new parent at (0, 5) moves it to (1, 5).
    EXPECT_EQ(moves.Position(), (Vec2{1.0f, 5.0f}));
    scene.Remove(removed);
    // The frame after the removal comes before the group moves, so by then the group should no
    // longer count the removed child.
    scene.Frame(1.0f / 60.0f);

    group.SetLocalPosition({0.0f, -2.0f});
    // Only the child that stayed follows the group down by 2; the one that moved away keeps the
    // value from its new parent.
    EXPECT_EQ(stays.Position(), (Vec2{1.0f, -2.0f}));
    EXPECT_EQ(moves.Position(), (Vec2{1.0f, 5.0f}));
    other.SetLocalPosition({3.0f, 0.0f});
    // The new parent now reaches the moved child: (3, 0) plus (1, 0). The child left in the group
    // is not touched.
    EXPECT_EQ(moves.Position(), (Vec2{4.0f, 0.0f}));
    EXPECT_EQ(stays.Position(), (Vec2{1.0f, -2.0f}));
}

TEST_F(HierarchyTest, ParentCycleIsRefused) {
    GameObject& grandchild = scene.CreateObject("grandchild", child.SelfRef());
    // Parent, child and grandchild would form a ring with no root; being one's own parent is the
    // shortest such ring.
    EXPECT_THROW(parent.SetParent(grandchild.SelfRef()), std::logic_error);
    EXPECT_THROW(parent.SetParent(parent.SelfRef()), std::logic_error);
    // The refusal comes before anything is changed, so the parent is still a root.
    EXPECT_EQ(parent.Parent().Get(), nullptr);
}

TEST_F(HierarchyTest, ActiveInHierarchyFollowsAncestors) {
    GameObject& grandchild = scene.CreateObject("grandchild", child.SelfRef());
    parent.SetActive(false);
    // The object's own flag is separate from the state it gets from above: switching off the
    // parent leaves the flag on.
    EXPECT_TRUE(grandchild.ActiveSelf());
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    grandchild.SetParent({});
    // Away from the inactive ancestor, its own flag alone decides.
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
}

TEST(ComponentSearch, ChildrenDepthFirstInChildOrderWithOrWithoutInactive) {
    Scene scene;
    GameObject& root = scene.CreateObject("root");
    GameObject& first = scene.CreateObject("first", root.SelfRef());
    GameObject& firstChild = scene.CreateObject("firstChild", first.SelfRef());
    GameObject& second = scene.CreateObject("second", root.SelfRef());
    first.AddComponent<Named>("first");
    firstChild.AddComponent<Named>("firstChild");
    second.AddComponent<Named>("second");
    second.AddComponent<Named>("second again");
    // Hides `firstChild` as well, though its own flag is still on.
    first.SetActive(false);

    auto labels = [](const std::vector<Named*>& found) {
        std::vector<std::string> result;
        for (const Named* named : found) {
            result.push_back(named->label);
        }
        return result;
    };
    EXPECT_EQ(labels(root.GetComponentsInChildren<Named>(true)),
              (std::vector<std::string>{"first", "firstChild", "second", "second again"}));
    EXPECT_EQ(labels(root.GetComponentsInChildren<Named>()),
              (std::vector<std::string>{"second", "second again"}));
    EXPECT_EQ(root.GetComponentInChildren<Named>(true)->label, "first");
    EXPECT_EQ(root.GetComponentInChildren<Named>()->label, "second");
    EXPECT_EQ(root.GetComponentInChildren<Other>(true), nullptr);

    root.AddComponent<Named>("root");
    // The search starts with the object itself, before its children.
    EXPECT_EQ(root.GetComponentInChildren<Named>()->label, "root");
    EXPECT_EQ(firstChild.GetComponentInParent<Named>(true)->label, "firstChild");
    // Going up, `firstChild` and `first` are both inactive in the hierarchy, so the first match is
    // on the root.
    EXPECT_EQ(firstChild.GetComponentInParent<Named>()->label, "root");
    EXPECT_EQ(firstChild.GetComponentInParent<Other>(true), nullptr);
}

TEST(ComponentSearch, SingleOfAKindIsTheFirstActiveOne) {
    Scene scene;
    GameObject& hidden = scene.CreateObject("hidden");
    hidden.AddComponent<Named>("hidden");
    hidden.SetActive(false);
    scene.CreateObject("shown").AddComponent<Named>("shown");
    scene.CreateObject("later").AddComponent<Named>("later");
    // The hidden object was created first but is inactive, so it is passed over; of the two active
    // ones the earlier wins.
    EXPECT_EQ(scene.FindSingle<Named>()->label, "shown");
    EXPECT_FALSE(scene.FindSingle<Other>());
    EXPECT_EQ(scene.FindAll<Named>().size(), 2u);
    EXPECT_EQ(scene.FindAll<Named>(true).size(), 3u);
    // Every component matches the common base class, so the count is two only because the hidden
    // one is left out.
    EXPECT_EQ(scene.FindAll<Component>().size(), 2u);
}

// Classes for lookups by a base class, by an interface beside Component, and of a component
// whose Component part does not sit at its start.
class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};
// Not a Component itself, so finding it takes a cast across from the component's other base.
class Touchable {
public:
    virtual ~Touchable() = default;
    int touches = 0;
};
class Lever : public Component, public Touchable {};
// As the first base of Padded it pushes the Component part away from the start of the object. A
// lookup that took the two addresses to be the same would return a wrong pointer.
class Padding {
public:
    virtual ~Padding() = default;
    double padding[3] = {};
};
class Padded : public Padding, public Shape {};

TEST(ComponentSearch, ByClassBaseOrInterfaceTheFirstInAddOrderEveryTime) {
    Scene scene;
    GameObject& object = scene.CreateObject("object");
    // Added first and matching none of the classes looked for, so a lookup cannot simply return
    // the first component.
    object.AddComponent<Other>();
    auto& square = object.AddComponent<Square>();
    auto& round = object.AddComponent<Round>();
    auto& lever = object.AddComponent<Lever>();
    auto& padded = object.AddComponent<Padded>();
    GameObject& roundOnly = scene.CreateObject("round only");
    auto& lone = roundOnly.AddComponent<Round>();
    // Twice: the second round answers from what the first one learnt about each class.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(object.GetComponent<Shape>(), &square);
        EXPECT_EQ(object.GetComponent<Round>(), &round);
        // The lever is missing because it derives from Component directly and not from Shape.
        EXPECT_EQ(object.GetComponents<Shape>(), (std::vector<Shape*>{&square, &round, &padded}));
        // The cast gives the address of the Touchable part, which differs from that of the Lever's
        // Component part.
        EXPECT_EQ(object.GetComponent<Touchable>(), static_cast<Touchable*>(&lever));
        EXPECT_EQ(object.GetComponent<Padded>(), &padded);
        EXPECT_EQ(object.GetComponentRef<Shape>().Get(), &square);
        EXPECT_EQ(roundOnly.GetComponent<Shape>(), &lone);
        // What was learnt about a class on the first object must not carry over to this one, which
        // holds only a Round.
        EXPECT_EQ(roundOnly.GetComponent<Square>(), nullptr);
        EXPECT_EQ(roundOnly.GetComponent<Touchable>(), nullptr);
        // Three on the first object and one on the second.
        EXPECT_EQ(scene.FindAll<Shape>().size(), 4u);
    }
}

} // namespace
} // namespace hailstone
