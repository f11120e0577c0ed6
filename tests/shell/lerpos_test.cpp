/*
 * Checks that an object's height follows the camera size between two limits, and that it is
 * centred across. The first test sets the camera size by hand; the second lets a CameraScaler fit
 * it in the same frame.
 */
#include "engine/scene.hpp"
#include "shell/camera_scaler.hpp"
#include "shell/lerpos.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

TEST(LerposTest, PlacesTheObjectByTheFittedCameraSize) {
    struct Case {
        float cameraSize;
        float y;
    };
    // The height climbs from min at size 4.65 to max at about 5.317 and is held at the limits
    // outside. At size 5 it is 0.35 / 0.667 = 0.525 of the way, so y = -3 + 0.525 = -2.475.
    const std::vector<Case> cases{
        {3.75f, -3.0f},  {4.65f, -3.0f}, {5.0f, -2.475f},
        {5.317f, -2.0f}, {5.32f, -2.0f}, {6.09375f, -2.0f},
    };
    for (const Case& c : cases) {
        Scene scene;
        scene.camera.size = c.cameraSize;
        GameObject& object = scene.CreateObject("Cannon base");
        object.SetPosition({1.5f, 7.0f});
        auto& lerpos = object.AddComponent<Lerpos>();
        lerpos.min = -3.0f;
        lerpos.max = -2.0f;
        scene.Frame(1.0f / 60.0f);
        EXPECT_NEAR(object.Position().y, c.y, 1e-3f) << "size " << c.cameraSize;
        EXPECT_EQ(object.Position().x, 0.0f); // centred across
    }
}

// Placed after the camera was fitted in the same first frame, on a 1080 x 2340 screen.
TEST(LerposTest, FollowsTheCameraScalerOnATallScreen) {
    Scene scene;
    scene.input.SetScreenSize({1080, 2340});
    // Created before the scaler, yet it must see the fitted size: an unfitted 5 would give -2.475.
    GameObject& object = scene.CreateObject("Cannon base");
    auto& lerpos = object.AddComponent<Lerpos>();
    lerpos.min = -3.0f;
    lerpos.max = -2.0f;
    auto& scaler = scene.CreateObject("Main Camera").AddComponent<CameraScaler>();
    scaler.adaptPosition = 1;
    scene.Frame(1.0f / 60.0f);
    EXPECT_NEAR(scene.camera.size, 6.094f, 1e-3f);
    EXPECT_NEAR(scene.camera.position.y, -1.094f, 1e-3f);
    EXPECT_EQ(object.Position().y, -2.0f);
}

} // namespace
} // namespace hailstone
