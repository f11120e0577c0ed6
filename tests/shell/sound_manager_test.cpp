/*
 * Starts the game's sound switch on a preferences file in a temporary folder and checks that the
 * switch, icon, caption and audio agree. A restart is played by destroying one Launch and building
 * another on the same folder, so the saved file is all that passes between them.
 */
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/languaage_settext.hpp"
#include "foundation/language_environment.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/saved_keys.hpp"
#include "shell/sound_manager.hpp"
#include "support/temp_folder.hpp"

#include <gtest/gtest.h>
#include <memory>

namespace hailstone {
namespace {

using testing_support::LanguageEnvironment;
using testing_support::TempFolder;

// One start of the game with a sound switch, its icon and caption, on the store in `folder`.
struct Launch {
    Scene scene;
    SoundManager* sound = nullptr;
    UiImage* icon = nullptr;
    UiText* caption = nullptr;

    // The holder is inactive while the references and sprite names are set, so the manager wakes
    // with all of them in place. The single frame at the end lets the icon and caption settle
    // before a test reads them.
    explicit Launch(const TempFolder& folder) {
        scene.preferences = Preferences::OpenFile(folder.Path() / "prefs.db");
        scene.CreateObject("LanguageMgr").AddComponent<LanguageMgr>();
        GameObject& button = scene.CreateObject("SoundButton");
        icon = &button.AddComponent<UiImage>();
        icon->sprite = "sound-on";
        GameObject& label = scene.CreateObject("SoundLabel");
        caption = &label.AddComponent<UiText>();
        auto& labelText = label.AddComponent<LanguaageSettext>();
        GameObject& holder = scene.CreateObject("SoundManager");
        holder.SetActive(false);
        sound = &holder.AddComponent<SoundManager>();
        sound->soundImage = icon->RefTo<UiImage>();
        sound->spSound = "sound-on";
        sound->spNoSound = "sound-off";
        sound->soundLabel = labelText.RefTo<LanguaageSettext>();
        holder.SetActive(true);
        scene.Frame(1.0f / 60.0f);
    }

    // Asks for a sound and reports whether the request got through. Taking the requests also
    // empties the list, so a later call is not fooled by an earlier sound.
    bool HitPlays() {
        scene.audio.Play("hit");
        return !scene.audio.TakePlayRequests().empty();
    }
};

TEST(SoundManagerTest, AFirstLaunchHasSoundAndWritesNothingUntilTheSwitchIsUsed) {
    LanguageEnvironment english;
    TempFolder folder;
    Launch launch(folder);
    EXPECT_TRUE(launch.sound->hasSound);
    EXPECT_TRUE(SoundManager::_instance.Is(*launch.sound));
    EXPECT_FALSE(launch.scene.audio.paused);
    EXPECT_EQ(launch.icon->sprite, "sound-on");
    EXPECT_EQ(launch.caption->text, "SOUND ON");
    // Sound is on here because the key is missing, not because a value was saved.
    EXPECT_FALSE(launch.scene.preferences.HasKey(saved_keys::kSound));
    EXPECT_TRUE(launch.HitPlays());
}

TEST(SoundManagerTest, SoundSwitchedOffStaysOffAfterARestart) {
    LanguageEnvironment english;
    TempFolder folder;
    {
        // The inner block ends this launch before the next one opens the same preferences file.
        Launch first(folder);
        first.sound->TurnOnOffSound();
        EXPECT_FALSE(first.sound->hasSound);
        EXPECT_EQ(first.icon->sprite, "sound-off");
        EXPECT_EQ(first.caption->text, "SOUND OFF");
        // The saved value counts the other way round from hasSound: 1 means silent and 0 means
        // sound.
        EXPECT_EQ(first.scene.preferences.GetInt(saved_keys::kSound), 1);
        EXPECT_FALSE(first.HitPlays());
    }
    {
        Launch second(folder);
        EXPECT_FALSE(second.sound->hasSound);
        EXPECT_EQ(second.icon->sprite, "sound-off");
        EXPECT_EQ(second.caption->text, "SOUND OFF");
        // The saved choice has to reach the audio at startup, before anyone touches the switch.
        EXPECT_TRUE(second.scene.audio.paused);
        EXPECT_FALSE(second.HitPlays());
        second.sound->TurnOnOffSound();
        // The default of -1 tells a saved 0 from a missing key, which would otherwise look the
        // same.
        EXPECT_EQ(second.scene.preferences.GetInt(saved_keys::kSound, -1), 0);
        EXPECT_EQ(second.icon->sprite, "sound-on");
        EXPECT_TRUE(second.HitPlays());
    }
    // The third start reads a saved 0, where the first launch found no key, and both must give
    // sound.
    Launch third(folder);
    EXPECT_TRUE(third.sound->hasSound);
    EXPECT_FALSE(third.scene.audio.paused);
}

} // namespace
} // namespace hailstone
