// Each event a player expects to hear asks for its own sound in the whole game: a shot, a hit, a
// block destroyed, a level-up, a game over, a reward, a button press and a boost starting; with
// the sound switch off none does.
#include "economy/level_bar.hpp"
#include "engine/scene.hpp"
#include "foundation/language_environment.hpp"
#include "foundation/saved_keys.hpp"
#include "playfield/game_manager.hpp"
#include "scene/art_names.hpp"
#include "scene/game_scene.hpp"
#include "shell/sound_manager.hpp"
#include "shell/toast.hpp"
#include "support/temp_folder.hpp"
#include "support/widget_click.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::LanguageEnvironment;
using testing_support::TempFolder;

constexpr float kFrame = 1.0f / 60.0f;

class SoundEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.preferences = Preferences::OpenFile(folder.Path() / "prefs.db");
        scene.preferences.SetInt(saved_keys::kFirstLaunch, 1);
        scene.random.Seed(9);
        BuildGameScene(scene);
        PlayFor(3.5f);
        scene.audio.TakePlayRequests();
    }

    void PlayFor(float seconds) {
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            scene.Frame(kFrame);
        }
    }

    // The clips asked for since the last look.
    std::vector<std::string> Heard() {
        std::vector<std::string> clips;
        for (const PlayRequest& request : scene.audio.TakePlayRequests()) {
            clips.push_back(request.clip);
        }
        return clips;
    }

    static bool Has(const std::vector<std::string>& clips, std::string_view clip) {
        return std::find(clips.begin(), clips.end(), clip) != clips.end();
    }

    LanguageEnvironment english{};
    TempFolder folder;
    Scene scene;
};

TEST_F(SoundEventsTest, EachEventHasItsSound) {
    PlayFor(6.0f); // the cannon fires on its own and its balls reach the first wave
    std::vector<std::string> heard = Heard();
    EXPECT_TRUE(Has(heard, art::kShotClip));
    EXPECT_TRUE(Has(heard, art::kBallHitClip));

    GameManager::_instance->DestroyAllBlocks();
    PlayFor(kFrame);
    EXPECT_TRUE(Has(Heard(), art::kBreakClip));

    testing_support::ClickWidget(scene, "Tab1");
    EXPECT_TRUE(Has(Heard(), art::kButtonClip));

    GameManager::_instance->boostTime = 20.0f;
    PlayFor(kFrame);
    EXPECT_TRUE(Has(Heard(), art::kBoostClip));

    Toast::instance->ShowMessage("500 collected", 1.0f);
    PlayFor(kFrame);
    EXPECT_TRUE(Has(Heard(), art::kRewardClip));

    LevelBar::_instance->destroyedBlocks = LevelBar::_instance->allBlocksToUpgrade;
    PlayFor(kFrame);
    EXPECT_TRUE(Has(Heard(), art::kLevelUpClip));
}

TEST_F(SoundEventsTest, AGameOverSoundsAndTheSoundSwitchSilencesEverything) {
    LevelBar::_instance->destroyedBlocks = -1;
    PlayFor(kFrame);
    EXPECT_TRUE(Has(Heard(), art::kGameOverClip));

    SoundManager::_instance->TurnOnOffSound();
    Heard();
    testing_support::ClickWidget(scene, "GameOverTryAgainButton");
    PlayFor(4.0f);
    EXPECT_TRUE(Heard().empty());
}

} // namespace
} // namespace hailstone
