// The whole game scene as a player meets it: the loading screen, then the field, the cannon and
// the interface working together through pointer input.
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "playfield/game_manager.hpp"
#include "scene/game_scene.hpp"
#include "shell/loading_screen.hpp"
#include "shooter/player.hpp"
#include "support/widget_click.hpp"

#include <cmath>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets its own scene, still at time zero behind the loading screen, and has to play past
// about 3 seconds before the panels take input.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        scene.random.Seed(99);
        // A returning player: no tutorial holds the first wave back.
        scene.preferences.SetInt("FIRST_LAUNCH", 1);
        // Built last, so anything that reads the random generator or the store during building
        // already sees the seed and the launch flag.
        BuildGameScene(scene);
    }

    void PlayFor(float seconds) {
        // Rounded because the float division can land just under a whole number, and cutting it
        // off would lose a frame: 2.5 s must give 150 frames.
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) {
            scene.Frame(kFrame);
        }
    }

    void Click(const std::string& widgetName) { testing_support::ClickWidget(scene, widgetName); }

    // Relies on FindObject passing over the sleeping game, as the first test expects.
    bool Shown(const std::string& name) { return static_cast<bool>(scene.FindObject(name)); }

    Scene scene;
};

TEST_F(GameSceneTest, TheLoadingScreenWakesTheGameAndThenLeaves) {
    PlayFor(2.5f);
    EXPECT_FALSE(Shown("Game"));
    EXPECT_FALSE(Statistics::_instance) << "nothing of the game runs while it sleeps";
    EXPECT_TRUE(Shown("LoadingScreen"));

    PlayFor(0.2f); // 2.7 s
    EXPECT_TRUE(Shown("Game"));
    EXPECT_TRUE(GameManager::_instance);
    EXPECT_TRUE(Statistics::_instance);
    EXPECT_TRUE(LevelBar::_instance);
    EXPECT_TRUE(Player::_instance);
    EXPECT_TRUE(Shown("LoadingScreen")) << "the cover stays until 3.0 s";

    PlayFor(0.4f); // 3.1 s
    EXPECT_FALSE(Shown("LoadingScreen"));
}

TEST_F(GameSceneTest, ThePriceButtonsTakeNoPressWhileTheGameLoads) {
    PlayFor(2.7f);
    Statistics& wallet = *Statistics::_instance;
    // Far more than the price, so a refused purchase can only come from the cover, not from a lack
    // of money.
    wallet.AddMoney(1000000);
    Click("BuyBallDamageButton");
    EXPECT_EQ(wallet.damageLevel, 0) << "the loading screen still covers the panel";

    PlayFor(0.5f);
    Click("BuyBallDamageButton");
    EXPECT_EQ(wallet.damageLevel, 1);
    // The exact sum, 999850, also shows that the covered press cost nothing.
    EXPECT_EQ(wallet.money, Decimal(1000000) - Decimal(150));
}

TEST_F(GameSceneTest, TheLevelUpPanelFreezesPlayUntilItsContinueButton) {
    PlayFor(3.5f);
    LevelBar& bar = *LevelBar::_instance;
    // Fills the bar to its threshold; the level rises in the next frame, not at this assignment.
    bar.destroyedBlocks = bar.allBlocksToUpgrade;
    scene.Frame(kFrame);
    EXPECT_EQ(bar.level, 1);
    EXPECT_EQ(scene.time.timeScale, 0.0f);
    EXPECT_TRUE(Shown("LevelUpContinueButton"));

    const auto frozenAt = scene.time.time;
    // Frames go on being run here, 60 of them, but at a time scale of 0 they add nothing to game
    // time.
    PlayFor(1.0f);
    EXPECT_EQ(scene.time.time, frozenAt) << "game time stands still behind the panel";

    Click("LevelUpContinueButton");
    EXPECT_EQ(scene.time.timeScale, 1.0f);
    EXPECT_FALSE(Shown("LevelUpContinueButton"));
}

TEST_F(GameSceneTest, GameOverKeepsLevelAndMoneyAndTryAgainPlaysOn) {
    PlayFor(3.5f);
    LevelBar& bar = *LevelBar::_instance;
    const Decimal money = Statistics::_instance->money;
    // One below an empty bar, which the next frame turns into a game over, and the count is put
    // back to 5.
    bar.destroyedBlocks = -1;
    scene.Frame(kFrame);
    EXPECT_EQ(scene.time.timeScale, 0.0f);
    EXPECT_EQ(bar.destroyedBlocks, 5);
    EXPECT_TRUE(Shown("GameOverTryAgainButton"));

    Click("GameOverTryAgainButton");
    EXPECT_EQ(scene.time.timeScale, 1.0f);
    EXPECT_FALSE(Shown("GameOverTryAgainButton"));
    EXPECT_EQ(bar.level, 0);
    // Not an exact comparison, since play runs on for a frame and may earn something.
    EXPECT_GE(Statistics::_instance->money, money);
}

TEST_F(GameSceneTest, ThePlayerBreaksBlocksWithTheCannonAlone) {
    // Includes the roughly 3 seconds of loading. No pointer input is sent, so the cannon has to
    // fire on its own, and the checks ask only for more than zero instead of exact results.
    PlayFor(60.0f);
    EXPECT_GT(GameManager::_instance->waveNum, 0);
    EXPECT_GT(Statistics::_instance->money, Decimal(0)) << "ball hits earn money";
    EXPECT_GT(Player::_instance->ballsInGame, 0);
}

} // namespace
} // namespace hailstone
