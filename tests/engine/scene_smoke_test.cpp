/*
 * Runs the shortest path through a scene: create, step, remove, step, with the handle valid until
 * the last step ends.
 */
#include "engine/scene.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

TEST(SceneSmokeTest, FramesRunAndRemovedObjectsLeaveEmptyHandles) {
    Scene scene;
    GameObject& object = scene.CreateObject("block");
    Ref<GameObject> handle = object.SelfRef();
    scene.Frame(0.02f);
    scene.Remove(object);
    EXPECT_TRUE(handle);
    scene.Frame(0.02f);
    EXPECT_FALSE(handle);
}

} // namespace
} // namespace hailstone
