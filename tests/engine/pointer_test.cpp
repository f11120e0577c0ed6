/*
 * Checks when an object with a collider hears about the pointer. The fixture puts a recording
 * block into a scene; a test then feeds presses, moves or releases in screen pixels to the scene's
 * input, runs a frame after each so the scene can act on it, and compares the event names the
 * block has recorded.
 */
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "event_recorder.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hailstone {
namespace {

using testing_support::EventList;
using testing_support::EventRecorder;

constexpr float kStep = 0.02f;

// A 1080 x 1920 screen over the size-5 camera: 192 pixels per world unit, the world origin at
// the screen centre (540, 960).
Vec2 PixelsOf(Vec2 world) {
    // The block's centre at world (1, 1) becomes pixel (732, 1152). No axis is flipped: y grows
    // upwards in both.
    return {540 + world.x * 192, 960 + world.y * 192};
}

class PointerOnObjects : public ::testing::Test {
protected:
    // The pointer events among everything the block recorded.
    EventList PointerEvents() const {
        EventList pointer;
        for (const std::string& event : *events) {
            if (event.starts_with("B.pointer")) {
                pointer.push_back(event);
            }
        }
        return pointer;
    }

    PointerOnObjects() {
        // With the 1 x 1 collider below, the block covers 0.5 to 1.5 on both axes; the points in
        // the tests are chosen against these edges.
        block.SetPosition({1, 1});
        auto& body = block.AddComponent<RigidBody>();
        body.type = BodyType::Kinematic;
        block.AddComponent<BoxCollider>().SetSize({1, 1});
        block.AddComponent<EventRecorder>(events, "B");
        scene.Frame(kStep); // the body joins the world in the fixed step
        // Drops what the block recorded while it was set up, so a test sees just its own events.
        events->clear();
    }

    // Must stay declared before the block, whose initializer creates the object in this scene.
    Scene scene;
    std::shared_ptr<EventList> events = std::make_shared<EventList>();
    GameObject& block = scene.CreateObject("block");
};

TEST_F(PointerOnObjects, PressOnTheColliderAndLeavingItWhileHeld) {
    scene.input.PressPointer(PixelsOf({1.2f, 0.8f}));
    scene.Frame(kStep);
    scene.input.MovePointer(PixelsOf({1.4f, 1.4f})); // still on it
    scene.Frame(kStep);
    scene.input.MovePointer(PixelsOf({2.0f, 1.0f})); // off it
    scene.Frame(kStep);
    scene.input.MovePointer(PixelsOf({1.0f, 1.0f})); // back on: no new press
    scene.Frame(kStep);
    EXPECT_EQ(PointerEvents(), (EventList{"B.pointerDown", "B.pointerExit"}));
}

TEST_F(PointerOnObjects, ReleasingOnTheObjectSendsNothingAndMissesSendNothing) {
    scene.input.PressPointer(PixelsOf({1, 1}));
    scene.Frame(kStep);
    scene.input.ReleasePointer(PixelsOf({1, 1}));
    scene.Frame(kStep);
    scene.input.PressPointer(PixelsOf({-1, -1}));
    scene.Frame(kStep);
    EXPECT_EQ(PointerEvents(), (EventList{"B.pointerDown"}));
}

TEST_F(PointerOnObjects, AWidgetOverTheObjectTakesThePress) {
    // Stretched between anchors 0 and 1, the panel lies over the block's pixel too.
    auto& rect = scene.CreateObject("panel").AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.Object().AddComponent<UiImage>();
    scene.input.PressPointer(PixelsOf({1, 1}));
    scene.Frame(kStep);
    EXPECT_TRUE(PointerEvents().empty());
}

TEST_F(PointerOnObjects, InactiveObjectGetsNoPointerEvents) {
    block.SetActive(false);
    scene.input.PressPointer(PixelsOf({1, 1}));
    scene.Frame(kStep);
    EXPECT_TRUE(PointerEvents().empty());
}

} // namespace
} // namespace hailstone
