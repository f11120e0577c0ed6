// The names the game scene and its neighbours share by text: every sprite and clip the whole
// scene uses (its templates cloned as play would clone them) is one the front end can draw or
// play, and every widget the built-in player presses is a button the scene builds. The scene's
// texts name no font: the front end picks the face for each run of characters itself.
#include "economy/upgrade_tracks.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "frontend/generated_pictures.hpp"
#include "frontend/sound_player.hpp"
#include "playfield/game_manager.hpp"
#include "playfield/laser.hpp"
#include "playfield/move_down.hpp"
#include "scene/game_scene.hpp"
#include "scene/widget_names.hpp"
#include "shooter/player.hpp"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using ::testing::IsSubsetOf;

class SceneNamesTest : public ::testing::Test {
protected:
    SceneNamesTest() {
        BuildGameScene(scene);
        CloneEveryTemplate();
    }

    // Clones go under a sleeping holder: they count for their names and never run.
    void CloneEveryTemplate() {
        GameObject& holder = scene.CreateObject("TemplateClones");
        holder.SetActive(false);
        std::vector<Scene::Template> templates;
        const GameManager& director = *scene.FindAll<GameManager>(true).at(0);
        templates.insert(templates.end(), director.blocksToSpawn.begin(),
                         director.blocksToSpawn.end());
        templates.insert(templates.end(), director.blockMaps.begin(), director.blockMaps.end());
        templates.insert(templates.end(), director.explosionPrefab.begin(),
                         director.explosionPrefab.end());
        templates.push_back(director.laser);
        templates.push_back(director.minusText);
        templates.push_back(scene.FindAll<Player>(true).at(0)->ballPrefab);
        for (int i = 0; i < MoveDown::kPerfectWaveTemplates; ++i) {
            templates.push_back(scene.FindTemplate(MoveDown::PerfectWaveTemplateName(i)));
        }
        for (const Scene::Template& recipe : templates) {
            ASSERT_TRUE(recipe);
            scene.Instantiate(recipe, holder.SelfRef());
        }
    }

    std::set<std::string> PicturesUsed() const {
        std::set<std::string> used;
        for (const Ref<SpriteRenderer>& sprite : scene.FindAll<SpriteRenderer>(true)) {
            used.insert(sprite->sprite);
        }
        for (const Ref<UiImage>& image : scene.FindAll<UiImage>(true)) {
            used.insert(image->sprite);
        }
        // Pictures held as data until a behaviour shows them.
        const GameManager& director = *scene.FindAll<GameManager>(true).at(0);
        used.insert(director.bgs.begin(), director.bgs.end());
        for (const Ref<Laser>& laser : scene.FindAll<Laser>(true)) {
            used.insert(laser->BoomImage.begin(), laser->BoomImage.end());
        }
        return used;
    }

    std::set<std::string> ClipsUsed() {
        std::set<std::string> used;
        for (const Ref<AudioSource>& sound : scene.FindAll<AudioSource>(true)) {
            used.insert(sound->clip);
        }
        // Clips cloned with their objects (balls, explosions) and the buttons' press.
        const Player& cannon = *scene.FindAll<Player>(true).at(0);
        GameObject& ball = scene.Instantiate(cannon.ballPrefab);
        for (const AudioSource* sound : ball.GetComponents<AudioSource>()) {
            used.insert(sound->clip);
        }
        const GameManager& director = *scene.FindAll<GameManager>(true).at(0);
        GameObject& explosion = scene.Instantiate(director.explosionPrefab.at(0));
        used.insert(explosion.GetComponent<AudioSource>()->clip);
        used.insert(scene.ui.clickClip);
        return used;
    }

    std::set<std::string> ButtonNames() const {
        std::set<std::string> names;
        for (const Ref<Button>& button : scene.FindAll<Button>(true)) {
            names.insert(button->Object().name);
        }
        return names;
    }

    Scene scene;
};

TEST_F(SceneNamesTest, EveryPictureTheSceneNamesIsOneTheFrontEndDraws) {
    const std::vector<std::string> catalogue = GeneratedPictureNames();
    const std::set<std::string> drawn(catalogue.begin(), catalogue.end());
    const std::set<std::string> used = PicturesUsed();
    EXPECT_GT(used.size(), 5u) << "the walk found the scene's sprites";
    EXPECT_THAT(used, IsSubsetOf(drawn));
}

TEST_F(SceneNamesTest, EveryClipTheSceneNamesIsOneTheFrontEndPlays) {
    const std::set<std::string> played(SoundPlayer::kClipNames.begin(),
                                       SoundPlayer::kClipNames.end());
    const std::set<std::string> used = ClipsUsed();
    // The hit, the laser, the shot, a block breaking, a level-up, a game over, a reward, a
    // button and a boost.
    EXPECT_EQ(used.size(), 9u);
    EXPECT_THAT(used, IsSubsetOf(played));
}

TEST_F(SceneNamesTest, EveryButtonTheBuiltInPlayerPressesIsBuilt) {
    std::set<std::string> pressed{std::string(widget_names::kLevelUpContinueButton),
                                  std::string(widget_names::kGameOverTryAgainButton)};
    for (const UpgradeTrack& track : kUpgradeTracks) {
        pressed.insert(widget_names::BuyButton(track));
    }
    EXPECT_THAT(pressed, IsSubsetOf(ButtonNames()));
}

} // namespace
} // namespace hailstone
