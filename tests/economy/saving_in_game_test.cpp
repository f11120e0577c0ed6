// Saving as the whole game does it, with the play field, the cannon and the loading screen.
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

void RunSeconds(Scene& scene, float seconds) {
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        scene.Frame(1.0f / 60.0f);
    }
}

TEST(SavingInGameTest, ThePauseControlStoresNothingButLeavingTheGameDoes) {
    Scene scene;
    scene.random.Seed(99);
    BuildGameScene(scene);
    RunSeconds(scene, 3.0f); // the game wakes behind the loading screen
    ASSERT_TRUE(Statistics::_instance);
    ASSERT_TRUE(GameManager::_instance);
    Statistics::_instance->AddMoney(Decimal(123456));
    const std::string stored = scene.preferences.GetString("MONEY", "none");

    GameManager::_instance->Pause(true);
    RunSeconds(scene, 1.0f);
    EXPECT_EQ(scene.preferences.GetString("MONEY", "none"), stored);

    scene.SendApplicationPause(true);
    EXPECT_EQ(scene.preferences.GetString("MONEY"), Statistics::_instance->money.ToString());
    EXPECT_EQ(scene.preferences.GetInt("DESTROYEDBLOCKS", -100),
              LevelBar::_instance->destroyedBlocks);
}

} // namespace
} // namespace hailstone
