// One display setting of the settings panel as a button that steps through its values: the
// number form, the frame cap or reduced effects. Its text says the value now, in the language of
// now; the volume is a slider of its own (VolumeControl).
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"

#include <string>

namespace hailstone {

class Scene;

class DisplayChoice : public Component {
public:
    enum class Setting { NumberFormat, FrameCap, ReducedEffects, Music };

    // Scene settings: which setting the button steps, and the text that shows its value.
    Setting setting = Setting::NumberFormat;
    Ref<UiText> valueText;

    // The value follows a change of language at once, also while the panel is open.
    void OnCreate() override;
    void OnEnable() override;

    // Bound to the button: the next value, stored at once and shown everywhere it applies.
    void Next();
    // The value shown on the button, for the setting as it is now.
    std::string ValueText() const;
    void Refresh();
};

// A volume slider, 0 to 100 percent, of the sounds or of the music: the slider starts at the
// stored volume and stores each change.
class VolumeControl : public Component {
public:
    enum class Of { Sounds, Music };

    Ref<Slider> slider;
    Of of = Of::Sounds; // scene setting: which volume the slider sets

    void OnCreate() override;
};

// Shows every number in short form again after the player chose another form or language: the
// wallet, the prices, the money offer, the fixed amounts (quest rewards) and the blocks on the
// field.
void ShowNumbersAgain(Scene& scene);

} // namespace hailstone
