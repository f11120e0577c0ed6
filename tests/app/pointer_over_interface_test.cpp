// Through a played game, the pointer test (which keeps what it found between questions) gives the
// answer a walk over every widget gives: at the built-in player's pointer, and across the screen.
#include "app/bot.hpp"
#include "app/game_setup.hpp"
#include "engine/scene.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

using testing_support::TempFolder;

std::string NameOf(const Ref<GameObject>& widget) {
    return widget ? widget->name : "";
}

TEST(PointerOverInterfaceInAGame, AgreesWithTheWalkEveryFrame) {
    constexpr int kFrames = 60 * 60 * 5; // five game minutes: panels, upgrades, videos, levels
    constexpr int kRows = 97;            // a row of the screen each frame, all rows in turn
    constexpr int kColumns = 9;
    TempFolder folder;
    Scene scene;
    const GameFolder game = SetUpGame(scene, folder.Path(), 7);
    Bot bot(scene);
    int overInterface = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        bot.BeforeFrame();
        scene.Frame(1.0f / 60.0f);
        const UiSystem& ui = scene.ui;
        const Vec2 pointer = scene.input.PointerPosition();
        ASSERT_EQ(NameOf(ui.WidgetAt(pointer)), NameOf(ui.WidgetAtByWalk(pointer)))
            << "at the pointer in frame " << frame;
        const Vec2 screen = scene.input.ScreenSize();
        const float y = screen.y * static_cast<float>(frame % kRows) / (kRows - 1);
        for (int column = 0; column < kColumns; ++column) {
            const Vec2 point{screen.x * static_cast<float>(column) / (kColumns - 1), y};
            const std::string answer = NameOf(ui.WidgetAt(point));
            ASSERT_EQ(answer, NameOf(ui.WidgetAtByWalk(point)))
                << "at " << point.x << ", " << point.y << " in frame " << frame;
            overInterface += answer.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(overInterface, kFrames); // the screen's widgets were asked about, not only the field
}

} // namespace
} // namespace hailstone
