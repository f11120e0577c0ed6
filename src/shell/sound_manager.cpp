/*
 * Keeps the flag hasSound, the scene's audio pause, the saved value and the button in step. At
 * start a saved "off" clears the flag; later each press flips it, stores it, sets the pause and
 * redraws icon and caption.
 */
#include "shell/sound_manager.hpp"

#include "engine/scene.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"

namespace hailstone {

namespace {

constexpr int32_t kSoundOff = 1; // what "SOUND" holds while muted
constexpr int32_t kSoundOnRow = 36;
constexpr int32_t kSoundOffRow = 37;

} // namespace

Ref<SoundManager> SoundManager::_instance;

void SoundManager::OnCreate() {
    shared::SoundManager::OnCreate();
    _instance = RefTo<SoundManager>();
}

void SoundManager::OnStart() {
    if (LoadSavedInt(GetScene().preferences, saved_keys::kSound) == kSoundOff) {
        hasSound = false;
        if (soundImage) {
            soundImage->sprite = spNoSound;
        }
        GetScene().audio.paused = true;
    } else {
        // The icon stays as the scene set it.
        GetScene().audio.paused = false;
    }
    // Only the caption is drawn here, as Show would also replace the icon.
    ShowLabel();
}

void SoundManager::TurnOnOffSound() {
    hasSound = !hasSound;
    GetScene().preferences.SetInt(saved_keys::kSound, hasSound ? 0 : kSoundOff);
    // The pause is the opposite of the flag: hasSound false gives paused true.
    GetScene().audio.paused = !hasSound;
    Show();
}

void SoundManager::Show() {
    if (soundImage) {
        soundImage->sprite = hasSound ? spSound : spNoSound;
    }
    ShowLabel();
}

void SoundManager::ShowLabel() {
    if (soundLabel) {
        soundLabel->index = hasSound ? kSoundOnRow : kSoundOffRow;
        soundLabel->Apply();
    }
}

} // namespace hailstone
