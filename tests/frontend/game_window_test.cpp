// The whole game in a real window on a private X server: after the loading screen and the first
// wave, the screenshot shows what the scene holds.
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/window_test_support.hpp"
#include "frontend/world_painter.hpp"
#include "scene/game_scene.hpp"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

using testing_support::CountNear;
using testing_support::Image;
using testing_support::PixelBox;

PixelBox WidgetBox(const Scene& scene, const GameObject& widget, int imageHeight) {
    const Rect rect = widget.GetComponent<RectTransform>()->CanvasRect();
    const Vec2 min = scene.ui.CanvasToScreen(rect.min);
    const Vec2 max = scene.ui.CanvasToScreen(rect.Max());
    return {static_cast<int>(min.x), imageHeight - static_cast<int>(max.y), static_cast<int>(max.x),
            imageHeight - static_cast<int>(min.y)};
}

TEST(GameWindow, AfterTheLoadingScreenTheFieldTheMoneyAndTheUpgradePanelAreDrawn) {
    if (testing_support::XvfbDisplay::FindBinary().empty()) {
        GTEST_SKIP() << "Xvfb is not installed (./dev installs it)";
    }
    testing_support::XvfbDisplay display(540, 960);
    ASSERT_TRUE(display.Ok()) << "Xvfb did not start";
    testing_support::UseDisplay(display);

    // A first start: the loading screen (3 s), the tutorial pause, then the first wave slides in.
    Scene scene;
    scene.random.Seed(7);
    BuildGameScene(scene);
    const std::optional<Image> shot = testing_support::PlayAndShoot(
        scene, 14.0f, std::filesystem::path(::testing::TempDir()) / "game_window.png");
    ASSERT_TRUE(shot);
    const Image& image = *shot;
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    // The screenshot is the last frame, so the scene still holds what it shows. Blocks in view
    // show their numbers in their colour.
    const WorldView view = WorldView::Of(scene.camera, {540, 960});
    int blocksDrawn = 0;
    int blocksInView = 0;
    for (const Ref<GameObject>& block : scene.FindObjectsWithTag("Block")) {
        const auto* number = block->GetComponentInChildren<WorldText>();
        const auto* tile = block->GetComponent<SpriteRenderer>();
        if (number == nullptr || tile == nullptr || number->text.empty()) {
            continue;
        }
        const Vec2 centre = view.ToScreen(block->Position());
        const float half = tile->size.x * block->WorldScale().x * view.pixelsPerUnit / 2;
        // Only blocks wholly below the top bar (a tenth of the window) and inside it.
        if (centre.y - half < 110 || centre.y + half > 760 || centre.x < half ||
            centre.x > 540 - half) {
            continue;
        }
        ++blocksInView;
        const PixelBox box{static_cast<int>(centre.x - half), static_cast<int>(centre.y - half),
                           static_cast<int>(centre.x + half), static_cast<int>(centre.y + half)};
        blocksDrawn += CountNear(image, box, number->color, 30) > 20 ? 1 : 0;
    }
    // A ball or a burst may just cover one number; nearly all must show.
    EXPECT_GE(blocksInView, 5);
    EXPECT_GE(blocksDrawn, blocksInView * 9 / 10);

    // The money, in its label's colour inside its rectangle.
    const GameObject* money = scene.FindObject("MoneyText").Get();
    ASSERT_NE(money, nullptr);
    EXPECT_GT(
        CountNear(image, WidgetBox(scene, *money, 960), money->GetComponent<UiText>()->color, 30),
        30);

    // The upgrade panel: six buy buttons, each mostly its own colour.
    int buttons = 0;
    scene.ForEachObject([&](GameObject& object) {
        if (!object.name.starts_with("Buy") || !object.name.ends_with("Button") ||
            !object.ActiveInHierarchy()) {
            return;
        }
        ++buttons;
        const PixelBox box = WidgetBox(scene, object, 960);
        const Color colour = object.GetComponent<UiImage>()->color;
        EXPECT_GT(CountNear(image, box, colour, 12), box.Area() / 2) << object.name;
    });
    EXPECT_EQ(buttons, 6);
}

} // namespace
} // namespace hailstone
