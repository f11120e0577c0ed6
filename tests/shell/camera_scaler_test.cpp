/*
 * Checks how the camera is fitted to screens of different shapes. Fitted sets the camera and
 * screen first, then adds the scaler and runs one frame, which does the fitting. Later changes of
 * screen size are picked up by the next frame, measured from the original placement and not from
 * the last fitted one.
 */
#include "engine/scene.hpp"
#include "shell/camera_scaler.hpp"

#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

// A scene whose camera sits at `cameraAt` on a screen of `screen` pixels, with a scaler.
struct Fitted {
    Scene scene;
    CameraScaler* scaler = nullptr;

    Fitted(Vec2 screen, int adaptPosition, bool maintainWidth = true, Vec2 cameraAt = {0, 0},
           float size = 5.0f) {
        scene.camera.position = cameraAt;
        scene.camera.size = size;
        scene.input.SetScreenSize(screen);
        auto& component = scene.CreateObject("Main Camera").AddComponent<CameraScaler>();
        component.adaptPosition = adaptPosition;
        component.maintainWidth = maintainWidth;
        component.defaultWidth = 99; // the scene's value is overwritten before the first frame
        scaler = &component;
        scene.Frame(0.016f);
    }
};

TEST(CameraScaler, KeepsTheFieldWidthOnEveryScreenShape) {
    struct Case {
        Vec2 screen;
        int adapt;
        float size;
        float y;
    };
    // The reference half width is 5 * 1080 / 1920 = 2.8125, and the fitted size is that divided by
    // the screen's aspect: 2.8125 * 2340 / 1080 = 6.09375. With adapt 1 the top edge stays at 5,
    // so y = 5 - 6.09375 = -1.09375; on 3:4 the size is 3.75 and y = 1.25.
    const std::vector<Case> cases = {
        {{1080, 1920}, 1, 5.0f, 0.0f},          // 9:16 is the reference
        {{1080, 2340}, 1, 6.09375f, -1.09375f}, // taller: the top edge stays, more shows below
        {{1080, 2340}, -1, 6.09375f, 1.09375f}, // the bottom edge stays
        {{1080, 2340}, 0, 6.09375f, 0.0f},      // centred
        {{1536, 2048}, 1, 3.75f, 1.25f},        // 3:4, wider
    };
    for (const Case& c : cases) {
        Fitted fitted(c.screen, c.adapt);
        const Camera& camera = fitted.scene.camera;
        EXPECT_NEAR(camera.size, c.size, 1e-4f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(camera.position.y, c.y, 1e-4f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(camera.HalfWidth(), 2.8125f, 1e-4f);
        EXPECT_EQ(fitted.scaler->defaultWidth, 2.8125f);
    }
}

TEST(CameraScaler, KeepingTheSizeShiftsTheCameraSideways) {
    // With maintainWidth false the size stays 5 and the half width shrinks to about 2.308. Moving
    // x from 0.5 to about 1.005 keeps the right edge at 3.3125.
    Fitted fitted({1080, 2340}, 1, false, {0.5f, 2.0f});
    const Camera& camera = fitted.scene.camera;
    EXPECT_EQ(camera.size, 5.0f);
    // 2.8125 - 5 * (1080 / 2340) = 0.5048...
    EXPECT_NEAR(camera.position.x, 0.5f + 2.8125f - 5.0f * 1080.0f / 2340.0f, 1e-4f);
    EXPECT_EQ(camera.position.y, 2.0f);
}

TEST(CameraScaler, AResizedWindowIsFittedAgainFromTheSamePlacement) {
    Fitted fitted({1080, 1920}, 1, true, {0, 1.0f});
    EXPECT_NEAR(fitted.scene.camera.position.y, 1.0f, 1e-5f);
    fitted.scene.input.SetScreenSize({1080, 2340});
    fitted.scene.Frame(0.016f);
    EXPECT_NEAR(fitted.scene.camera.size, 6.09375f, 1e-4f);
    EXPECT_NEAR(fitted.scene.camera.position.y, 1.0f - 1.09375f, 1e-4f);
    // Going back to the first shape must restore y = 1 exactly as before; shifts added to the
    // fitted position would drift with each resize.
    fitted.scene.input.SetScreenSize({1080, 1920});
    fitted.scene.Frame(0.016f);
    EXPECT_NEAR(fitted.scene.camera.size, 5.0f, 1e-4f);
    EXPECT_NEAR(fitted.scene.camera.position.y, 1.0f, 1e-5f);
    EXPECT_EQ(fitted.scaler->CameraPos, (Vec2{0, 1.0f}));
}

} // namespace
} // namespace hailstone
