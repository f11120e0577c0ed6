// The shell in the whole game scene, as a player uses it: the back key and the exit dialog, the
// settings panel with its sound switch and language row, the tab row, the block faces.
#include "economy/level.hpp"
#include "economy/statistics.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/language_environment.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_keys.hpp"
#include "playfield/block.hpp"
#include "playfield/game_manager.hpp"
#include "scene/art_names.hpp"
#include "scene/game_scene.hpp"
#include "scene/shell_scene.hpp"
#include "shell/sound_manager.hpp"
#include "support/temp_folder.hpp"
#include "support/widget_click.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace hailstone {
namespace {

using testing_support::LanguageEnvironment;
using testing_support::TempFolder;

constexpr float kFrame = 1.0f / 60.0f;

// One start of the game on the store in `folder`, played past the loading screen.
struct Game {
    Scene scene;

    // The files, the preferences and the seed are set before BuildGameScene so that the scene is
    // built on them. The fixed seed makes each run play alike. Building a second Game on the same
    // folder acts as a restart, because it opens the same prefs.db.
    explicit Game(const TempFolder& folder, PlayerFiles files = {}) {
        scene.playerFiles = std::move(files);
        scene.preferences = Preferences::OpenFile(folder.Path() / "prefs.db");
        scene.random.Seed(5);
        scene.preferences.SetInt(saved_keys::kFirstLaunch, 1); // no tutorial
        BuildGameScene(scene);
        PlayFor(3.5f);
    }

    void PlayFor(float seconds) {
        // Rounds to whole frames, so 0.1 seconds is 6 frames and PlayFor(kFrame) is exactly one.
        // Truncating could lose a frame when the float quotient falls just under a whole number.
        for (long i = 0; i < std::lround(seconds / kFrame); ++i) {
            scene.Frame(kFrame);
        }
    }

    void Click(const std::string& name) { testing_support::ClickWidget(scene, name); }

    void PressBack() {
        scene.input.PressBack();
        scene.Frame(kFrame);
    }

    // FindObject gives an empty reference for a hidden object, as the checks after closing a panel
    // rely on. TextOf therefore needs its widget to be on show.
    bool Shown(std::string_view name) const { return static_cast<bool>(scene.FindObject(name)); }
    std::string TextOf(const std::string& name) const {
        return scene.FindObject(name)->GetComponent<UiText>()->text;
    }
};

// Each test gets its own folder and so starts without saved values. The Game objects are locals of
// the test bodies, so they are gone before the folder is destroyed.
class ShellSceneTest : public ::testing::Test {
protected:
    LanguageEnvironment english{};
    TempFolder folder;
};

TEST_F(ShellSceneTest, TheBackKeyOpensAndClosesTheExitDialogWhilePlayGoesOn) {
    Game game(folder);
    game.PressBack();
    EXPECT_TRUE(game.Shown("ExitDialog"));
    EXPECT_EQ(game.TextOf("ExitQuestion"), "Do you want to exit the game?");
    const double before = game.scene.time.time;
    game.PlayFor(1.0f);
    // One second of play is 60 frames; the bound of 0.9 leaves room for rounding while still
    // showing that the clock ran behind the dialog.
    EXPECT_GT(game.scene.time.time, before + 0.9);
    EXPECT_FALSE(GameManager::_instance->isPaused);
    game.PressBack();
    EXPECT_FALSE(game.Shown("ExitDialog"));

    // "No" hides it too.
    game.PressBack();
    game.Click("ExitNoButton");
    EXPECT_FALSE(game.Shown("ExitDialog"));
    EXPECT_FALSE(game.scene.QuitRequested());
}

TEST_F(ShellSceneTest, YesQuitsAndTheMoneyAndBlockCountAreWrittenOnTheWayOut) {
    Game game(folder);
    Statistics::_instance->money = Decimal(4321);
    game.PressBack();
    game.Click("ExitYesButton");
    // The button only raises the request. Writing the money is checked after the quit message,
    // which the test has to send itself.
    ASSERT_TRUE(game.scene.QuitRequested());
    // What the window and the runner do when asked to quit, as when the window is closed.
    game.scene.SendApplicationQuit();
    EXPECT_EQ(game.scene.preferences.GetString(saved_keys::kMoney), "4321");
    EXPECT_TRUE(game.scene.preferences.HasKey(saved_keys::kDestroyedBlocks));
}

TEST_F(ShellSceneTest, TheSettingsPanelPausesPlayWhileItIsOpen) {
    Game game(folder);
    game.Click("SettingsButton");
    ASSERT_TRUE(game.Shown(scene_names::kSettingsPanel));
    // Unlike the exit dialog, which leaves isPaused false, this panel stops play until it is
    // closed.
    EXPECT_TRUE(GameManager::_instance->isPaused);
    EXPECT_EQ(game.TextOf("SettingsTitle"), "SETTINGS");
    game.Click("SettingsCloseButton");
    EXPECT_FALSE(game.Shown(scene_names::kSettingsPanel));
    EXPECT_FALSE(GameManager::_instance->isPaused);
}

// Where the platform hands save files to the player (a page), the settings offer the export
// and the import as buttons; elsewhere the save commands do it and the row is not there.
TEST_F(ShellSceneTest, TheSettingsOfferSaveFilesWhereThePlatformHandsThemOver) {
    {
        // With the default PlayerFiles neither callback is set, which is the case where the row is
        // left out. The block ends this game before the next is built, because the singletons
        // reached through _instance are shared by the whole process.
        Game plain(folder);
        plain.Click("SettingsButton");
        EXPECT_FALSE(plain.Shown("SaveFileRow"));
    }
    int exports = 0;
    int imports = 0;
    // The callbacks capture the counters by reference, so the counters are declared first and
    // outlive the game.
    Game page(folder, {.offerExport = [&] { ++exports; }, .pickImport = [&] { ++imports; }});
    page.Click("SettingsButton");
    ASSERT_TRUE(page.Shown("SaveFileRow"));
    EXPECT_EQ(page.TextOf("ExportSaveButtonCaption"), "EXPORT");
    page.Click("ExportSaveButton");
    EXPECT_EQ(exports, 1);
    page.Click("ImportSaveButton");
    EXPECT_EQ(imports, 1);
}

TEST_F(ShellSceneTest, TheSoundSwitchIsRememberedAcrossRestarts) {
    {
        Game game(folder);
        // A fresh store has no sound key, so what the second game finds can come only from the
        // click below.
        EXPECT_FALSE(game.scene.preferences.HasKey(saved_keys::kSound));
        game.Click("SettingsButton");
        game.Click("SoundButton");
        EXPECT_FALSE(SoundManager::_instance->hasSound);
        EXPECT_TRUE(game.scene.audio.paused);
        EXPECT_EQ(game.TextOf("SoundCaption"), "SOUND OFF");
    }
    // This game starts on the folder the first one wrote to. The flag, the paused audio and the
    // icon must all come back from the store without a click.
    Game again(folder);
    EXPECT_FALSE(SoundManager::_instance->hasSound);
    EXPECT_TRUE(again.scene.audio.paused);
    EXPECT_EQ(SoundManager::_instance->soundImage->sprite, art::kSoundOffIcon);
}

TEST_F(ShellSceneTest, PickingALanguageRelabelsTheGameAtOnceAndIsRemembered) {
    {
        Game game(folder);
        EXPECT_EQ(game.TextOf("Tab0Caption"), "UPGRADES");
        EXPECT_EQ(game.TextOf("LevelCaption"), "LEVEL  0");
        EXPECT_EQ(game.TextOf("MaxBallNumLevel"), "0 lv");
        game.Click("SettingsButton");
        EXPECT_EQ(game.TextOf("EffectsRowValue"), "OFF");
        game.Click("Language2"); // 日本語
        EXPECT_EQ(game.TextOf("Tab0Caption"), "アップグレード");
        EXPECT_EQ(game.TextOf("SettingsTitle"), "設定");
        // Texts the code composes follow at once too, on the open panel as well.
        EXPECT_EQ(game.TextOf("LevelCaption"), "レベル 0");
        EXPECT_EQ(game.TextOf("MaxBallNumLevel"), "レベル0");
        EXPECT_EQ(game.TextOf("FireRateValue"), "毎秒2 → 2.5発");
        EXPECT_EQ(game.TextOf("EffectsRowValue"), "オフ");
        EXPECT_EQ(game.TextOf("NumbersRowValue"), "短縮 1.23K");
        EXPECT_EQ(game.scene.preferences.GetString(saved_keys::kLanguage), "ja");
    }
    // Under the same fixture the first game came up in English with no language stored, so
    // Japanese captions here show that the saved choice was used.
    Game again(folder);
    EXPECT_EQ(again.TextOf("Tab1Caption"), "クエスト");
}

TEST_F(ShellSceneTest, EachTabShowsItsPanelAndHidesTheOthers) {
    Game game(folder);
    const std::string_view panels[] = {scene_names::kUpgradesPanel, scene_names::kQuestsPanel,
                                       scene_names::kBoostersPanel};
    // Ending on 0 means the first tab is also reached by a click from another tab, not just by
    // being the one shown at the start.
    for (int tab : {1, 2, 0}) {
        game.Click("Tab" + std::to_string(tab));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(game.Shown(panels[i]), i == tab) << "tab " << tab << ", panel " << i;
        }
    }
}

TEST_F(ShellSceneTest, AnOrdinaryBlockExplodesWithTheEffectOfItsFace) {
    Game game(folder);
    game.PlayFor(2.0f);
    int ordinary = 0;
    for (const Ref<GameObject>& object : game.scene.FindObjectsWithTag("Block")) {
        const auto* face = object->GetComponent<SpriteRenderer>();
        const auto* block = object->GetComponent<Block>();
        for (std::size_t i = 0; i < art::kBlockFaces.size(); ++i) {
            // The position of a face in kBlockFaces must equal the block's ParticleNum, so
            // reordering the faces changes which effect is expected. Blocks with a sprite outside
            // that list are passed over.
            if (face->sprite == art::kBlockFaces[i]) {
                EXPECT_EQ(block->ParticleNum, static_cast<int32_t>(i));
                ++ordinary;
            }
        }
    }
    // Without this count the test would pass on a field where no block matched a face.
    EXPECT_GT(ordinary, 10);
}

TEST_F(ShellSceneTest, TheTopBarShowsRunningBoostsAndTheQuestsTabAWaitingReward) {
    Game game(folder);
    EXPECT_FALSE(game.Shown("IncomeBoostBadge"));
    EXPECT_FALSE(game.Shown("QuestRewardBadge"));
    GameManager::_instance->boostTime = 30.0f;
    GameManager::_instance->tapBoostTime = 5.5f;
    game.PlayFor(0.1f);
    // The seconds left are rounded up. After 0.1 seconds the income boost has about 29.9 left and
    // shows 30s, while the tap boost has about 5.4 left and shows 6s, where rounding to nearest
    // would give 5s.
    EXPECT_EQ(game.TextOf("IncomeBoostBadgeText"), "5x money 30s");
    EXPECT_EQ(game.TextOf("TapBoostBadgeText"), "5x tap 6s");
    // In all 6.1 seconds have now passed, more than the 5.5 of the tap boost but far less than the
    // 30 of the income boost.
    game.PlayFor(6.0f);
    EXPECT_FALSE(game.Shown("TapBoostBadge")) << "gone when the boost ends";
    EXPECT_TRUE(game.Shown("IncomeBoostBadge"));

    // The badge stands for a quest that is unlocked, full and not yet collected. The fields are
    // set by hand, so a frame has to run before the badge follows.
    Level& quest = *Statistics::_instance->levels.front();
    quest.isUnlocked = true;
    quest.progression = quest.allProgression;
    game.PlayFor(kFrame);
    EXPECT_TRUE(game.Shown("QuestRewardBadge"));
    quest.rewardCollected = true;
    game.PlayFor(kFrame);
    EXPECT_FALSE(game.Shown("QuestRewardBadge"));
}

TEST_F(ShellSceneTest, ATappedBlockFlashesAndTheFlashGoesAgain) {
    Game game(folder);
    game.PlayFor(4.0f);
    GameObject& block = *game.scene.FindObjectsWithTag("Block").front();
    const Vec2 scaleBefore = block.LocalScale();
    block.GetComponent<Block>()->Tap();
    game.PlayFor(0.1f);
    ASSERT_TRUE(game.Shown("TapFlash"));
    // The flash hangs under the block that was tapped, which is how the test tells it from a flash
    // on some other block.
    EXPECT_EQ(game.scene.FindObject("TapFlash")->Parent().Get(), &block);
    game.PlayFor(0.3f);
    EXPECT_FALSE(game.Shown("TapFlash"));
    // The scale is compared exactly, so the pulse has to end on the very size it started from; a
    // small leftover would add up over many hits.
    EXPECT_EQ(block.LocalScale(), scaleBefore) << "the pulse every hit gives is over";
}

TEST_F(ShellSceneTest, TheSettingsBlockSpeedSliderSetsTheWalletsSpeed) {
    Game game(folder);
    game.Click("SettingsButton");
    // The panel must be open first, as a hidden slider would not be found.
    Slider& slider = *game.scene.FindObject("BlockSpeedSlider")->GetComponent<Slider>();
    // The speed runs in a straight line from 0.2 to 0.6, that is 0.2 + 0.4 * value, so the middle
    // of the slider gives 0.4.
    for (const auto& [value, speed] :
         std::vector<std::pair<float, float>>{{0.0f, 0.2f}, {1.0f, 0.6f}, {0.5f, 0.4f}}) {
        slider.SetValue(value);
        EXPECT_FLOAT_EQ(Statistics::_instance->blockSpeed, speed) << "slider at " << value;
    }
}

} // namespace
} // namespace hailstone
