/*
 * Checks how a Scene takes objects out and what Ref handles report afterwards. Scene::Remove marks
 * an object at once, but the object and its components stay usable until Scene::Frame carries out
 * the removals that are due. The removal tests therefore queue requests, run frames, and then look
 * at handles or at what the scene still lists. A plain GameObject reference is good only while its
 * object lives, so the state of a removed object is checked through a Ref taken beforehand.
 */
#include "engine/scene.hpp"
#include "event_recorder.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::EventList;
using testing_support::EventRecorder;

constexpr float kStep = 0.02f;

class Marker : public Component {
public:
    int value = 7;
};

TEST(Removal, LaterCodeInTheSameFrameStillFindsTheObjectAndItsComponents) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    GameObject& block = scene.CreateObject("block");
    block.tag = "Block";
    block.AddComponent<Marker>();
    const Ref<GameObject> handle = block.SelfRef();
    const Ref<Marker> marker = block.GetComponentRef<Marker>();

    // The remover has to be created before the reader: its callback must run first in the frame,
    // or handle->IsRemoved() would still be false when the reader looks and seenLater would stay
    // false.
    scene.CreateObject("remover").AddComponent<EventRecorder>(events, "R").onFrame =
        [&handle](EventRecorder& self) { self.GetScene().Remove(*handle); };
    bool seenLater = false;
    scene.CreateObject("reader").AddComponent<EventRecorder>(events, "L").onFrame =
        [&](EventRecorder& self) {
            seenLater = handle && handle->IsRemoved() && marker->value == 7 &&
                        self.GetScene().FindObjectsWithTag("Block").size() == 1;
        };
    scene.Frame(kStep);
    EXPECT_TRUE(seenLater);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(marker);
    EXPECT_TRUE(scene.FindObjectsWithTag("Block").empty());
}

TEST(Removal, DescendantsGoToo) {
    Scene scene;
    GameObject& group = scene.CreateObject("group");
    GameObject& block = scene.CreateObject("block", group.SelfRef());
    GameObject& text = scene.CreateObject("text", block.SelfRef());
    GameObject& other = scene.CreateObject("other");
    // The handles are taken now because group, block and text are dangling references once the
    // frame has run. Only group is passed to Remove; the other two go as its descendants.
    const std::vector<Ref<GameObject>> handles{group.SelfRef(), block.SelfRef(), text.SelfRef()};
    scene.Remove(group);
    scene.Frame(kStep);
    for (const auto& handle : handles) {
        EXPECT_FALSE(handle);
    }
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_EQ(other.ChildCount(), 0u);
}

TEST(Removal, TheObjectsMadeAfterACountAreTheNewOnesStillThereInCreationOrder) {
    Scene scene;
    scene.CreateObject("a");
    const std::uint64_t afterA = scene.ObjectsMade();
    GameObject& b = scene.CreateObject("b");
    scene.CreateObject("c");
    const std::uint64_t afterC = scene.ObjectsMade();
    scene.CreateObject("d");
    scene.Remove(b);
    scene.Frame(kStep);
    // The argument is a count of objects made, not a position in the list. Three had been made
    // when afterC was read, and with b gone the list is a, c, d: skipping three entries would lose
    // d, which must still be found.
    const auto namesAfter = [&](std::uint64_t made) {
        std::string names;
        scene.ForEachObjectMadeAfter(made, [&](GameObject& object) { names += object.name; });
        return names;
    };
    EXPECT_EQ(namesAfter(0), "acd");
    EXPECT_EQ(namesAfter(afterA), "cd");
    EXPECT_EQ(namesAfter(afterC), "d");
    EXPECT_EQ(namesAfter(scene.ObjectsMade()), "");
}

TEST(Removal, RemovingAChildLeavesTheParentsOtherChildrenInOrder) {
    Scene scene;
    GameObject& parent = scene.CreateObject("parent");
    scene.CreateObject("a", parent.SelfRef());
    GameObject& b = scene.CreateObject("b", parent.SelfRef());
    scene.CreateObject("c", parent.SelfRef());
    scene.Remove(b);
    scene.Frame(kStep);
    ASSERT_EQ(parent.ChildCount(), 2u);
    EXPECT_EQ(parent.Child(0).name, "a");
    EXPECT_EQ(parent.Child(1).name, "c");
}

TEST(Removal, DelayedRemovalCountsGameSeconds) {
    Scene scene;
    const Ref<GameObject> effect = scene.CreateObject("explosion").SelfRef();
    scene.Remove(*effect, 1.0f);
    EXPECT_TRUE(effect->IsRemoved());
    // These 25 frames of 0.02 s use up 0.5 s of the 1.0 s delay. The 500 frames at time scale 0
    // add nothing, the next 24 bring the total to 0.98 s, and the single frame after them reaches
    // 1.0 s and removes the object.
    for (int i = 0; i < 25; ++i) {
        scene.Frame(kStep);
    }
    scene.time.timeScale = 0.0f;
    for (int i = 0; i < 500; ++i) {
        scene.Frame(kStep);
    }
    scene.time.timeScale = 1.0f;
    for (int i = 0; i < 24; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_TRUE(effect);
    scene.Frame(kStep);
    EXPECT_FALSE(effect);
}

TEST(Removal, ASecondRequestKeepsTheEarlierDueTime) {
    Scene scene;
    const Ref<GameObject> object = scene.CreateObject("object").SelfRef();
    // A delay of 0.1 s is five frames. If the second request replaced the first, the object would
    // last 250 frames and still be there after the loop.
    scene.Remove(*object, 0.1f);
    scene.Remove(*object, 5.0f);
    for (int i = 0; i < 5; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_FALSE(object);
}

TEST(Removal, OnlyDueRemovalsGoAndTheRestKeepCreationOrder) {
    Scene scene;
    // An object made before the parent it is later given, so its subtree is not in creation order.
    GameObject& olderChild = scene.CreateObject("older child");
    scene.CreateObject("a");
    GameObject& parent = scene.CreateObject("parent");
    olderChild.SetParent(parent.SelfRef());
    GameObject& later = scene.CreateObject("later");
    scene.CreateObject("b");
    GameObject& now = scene.CreateObject("now");
    scene.CreateObject("c");
    // The first frame takes parent, older child and now, but leaves this object, which has five
    // frames to wait. The loop brings the total to six frames, or 0.12 s, which is past its time.
    scene.Remove(later, 0.1f);
    scene.Remove(parent);
    scene.Remove(now);
    const auto names = [&scene] {
        std::vector<std::string> found;
        scene.ForEachObject([&found](GameObject& object) { found.push_back(object.name); });
        return found;
    };
    scene.Frame(kStep);
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "later", "b", "c"}));
    for (int i = 0; i < 5; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_EQ(names(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Removal, WorkQueuedByRemovalCallbacksIsFlushedTheSameFrame) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    GameObject& first = scene.CreateObject("first");
    const Ref<GameObject> second = scene.CreateObject("second").SelfRef();
    // onRemoved runs while the frame is already carrying out removals. A request made here must
    // still be handled before Frame returns, or second would live on into the next frame.
    first.AddComponent<EventRecorder>(events, "F").onRemoved = [&second](EventRecorder& self) {
        self.GetScene().Remove(*second);
    };
    scene.Remove(first);
    scene.Frame(kStep);
    EXPECT_FALSE(second);
}

TEST(Removal, ARemovedObjectTakesNoNewChildren) {
    Scene scene;
    auto events = std::make_shared<EventList>();
    GameObject& dying = scene.CreateObject("dying");
    bool refused = false;
    // The callback can still take a handle to its own object, but CreateObject throws when given
    // it as a parent. The final count of 0 shows that the refused call left no orphan behind.
    dying.AddComponent<EventRecorder>(events, "D").onRemoved = [&refused](EventRecorder& self) {
        try {
            self.GetScene().CreateObject("orphan", self.Object().SelfRef());
        } catch (const std::logic_error&) {
            refused = true;
        }
    };
    scene.Remove(dying);
    scene.Frame(kStep);
    EXPECT_TRUE(refused);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST(Handles, TellThatTheirTargetIsGone) {
    Scene scene;
    GameObject& object = scene.CreateObject("ball");
    object.AddComponent<Marker>();
    const Ref<GameObject> handle = object.SelfRef();
    const Ref<Component> asComponent = object.GetComponentRef<Marker>();
    const Ref<GameObject> copy = handle;
    const std::vector<Ref<GameObject>> list{handle, handle};
    EXPECT_TRUE(handle == copy);
    EXPECT_TRUE(handle.Is(object));

    scene.Remove(object);
    scene.Frame(kStep);
    // The same memory may now be reused by new objects; the old handles must not see them.
    for (int i = 0; i < 8; ++i) {
        scene.CreateObject("new").AddComponent<Marker>();
    }

    // Handles compare by the object they were made for, not by the pointer they now give: handle
    // and copy stay equal though Get() is null, and neither matches a new object.
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_FALSE(asComponent);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_TRUE(handle == copy); // they named the same object
    EXPECT_FALSE(handle == scene.FindObject("new"));
    for (const auto& entry : list) {
        EXPECT_FALSE(entry);
    }
    EXPECT_THROW(static_cast<void>(handle->name), std::logic_error);
    EXPECT_THROW(*asComponent, std::logic_error);
    EXPECT_THROW(scene.CreateObject("child", handle), std::invalid_argument);
}

TEST(Handles, EmptyHandleIsFalseAndConvertsToBaseType) {
    Scene scene;
    Ref<Marker> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(static_cast<void>(empty->value), std::logic_error);
    GameObject& object = scene.CreateObject("object");
    Marker& marker = object.AddComponent<Marker>();
    const Ref<Marker> typed = marker.RefTo<Marker>();
    const Ref<Component> base = typed;
    EXPECT_EQ(base.Get(), &marker);
    EXPECT_TRUE(base == typed);
    EXPECT_THROW(marker.RefTo<EventRecorder>(), std::logic_error);
    Ref<Marker> reset = typed;
    reset.Reset();
    EXPECT_FALSE(reset);
    EXPECT_TRUE(typed);
}

} // namespace
} // namespace hailstone
