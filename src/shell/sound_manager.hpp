// The sound switch: mutes all audio through the global audio pause, shows its state on the
// settings panel's sound button and remembers it under "SOUND" (1: off).
#pragma once

#include "engine/core/ref.hpp"
#include "engine/ui/ui_image.hpp"
#include "foundation/languaage_settext.hpp"
#include "foundation/shared/sound_manager.hpp"

#include <string>

namespace hailstone {

// hasSound lives in the shared part, where the folders beneath the shell read it.
class SoundManager : public shared::SoundManager {
public:
    // The one sound switch of the game; empty until its object is created.
    static Ref<SoundManager> _instance;

    // The switch's icon and its two pictures; scene settings.
    Ref<UiImage> soundImage;
    std::string spSound;
    std::string spNoSound;
    // The switch's caption, shown as "SOUND ON" or "SOUND OFF" in the current language; may be
    // empty.
    Ref<LanguaageSettext> soundLabel;

    void OnCreate() override;
    // Applies the saved state: sound off when "SOUND" is 1, else on. Nothing is written here, so a
    // first launch leaves the key absent until the player uses the switch.
    void OnStart() override;

    // Bound to the sound button: flips the state, shows it and stores it at once.
    void TurnOnOffSound();

private:
    void Show();
    void ShowLabel();
};

} // namespace hailstone
