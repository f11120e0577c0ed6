/*
 * Steps one display setting per button press, stores the new value through the scene's preferences
 * and rewrites the button's text from what is now stored. The same text is rewritten when the
 * button is enabled and when the language changes. A new number form also has to reach amounts
 * already on screen, so that case redraws them as well. The volume sliders are set up once and
 * from then on store each change themselves.
 */
#include "shell/display_choice.hpp"

#include "economy/statistics.hpp"
#include "engine/scene.hpp"
#include "engine/store/display_settings.hpp"
#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/number_style.hpp"
#include "foundation/number_text.hpp"
#include "offers/ads.hpp"
#include "playfield/block.hpp"

#include <cmath>

namespace hailstone {

namespace {

// Without a catalogue the label's own name is shown, so the button still has some text.
std::string Label(std::string_view name) {
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    return catalogue != nullptr ? catalogue->GetLabel(name) : std::string(name);
}

// The forms the player can step through: the local one only in a language that has its units.
NumberFormat NextFormat(NumberFormat now, bool localOffered) {
    switch (now) {
    case NumberFormat::Short:
        return NumberFormat::Scientific;
    case NumberFormat::Scientific:
        // With local units the cycle is Short, Scientific, Local, Short; without them it is Short,
        // Scientific, Short.
        return localOffered ? NumberFormat::Local : NumberFormat::Short;
    case NumberFormat::Local:
        break;
    }
    // Local leads here whether or not it is offered, so a stored Local form can be left in any
    // language.
    return NumberFormat::Short;
}

} // namespace

void DisplayChoice::OnCreate() {
    // The handler holds a handle to this component, not a bare pointer, and does nothing once the
    // component is gone.
    WhenLanguageChanges([self = RefTo<DisplayChoice>()] {
        if (self) {
            self->Refresh();
        }
    });
}

void DisplayChoice::OnEnable() {
    Refresh();
}

void DisplayChoice::Next() {
    Scene& scene = GetScene();
    DisplaySettings& display = scene.display;
    switch (setting) {
    case Setting::NumberFormat: {
        const NumberStyle* style = NumberStyle::_instance.Get();
        // With no style present the form counts as Short, so the first press gives Scientific.
        const NumberFormat now = style != nullptr ? style->Format() : NumberFormat::Short;
        const bool localOffered = style != nullptr && style->LocalUnitsShown().has_value();
        display.SetNumberFormat(scene.preferences,
                                static_cast<int32_t>(NextFormat(now, localOffered)));
        // Comes after the new form is stored, since texts already written do not change by
        // themselves.
        ShowNumbersAgain(scene);
        break;
    }
    case Setting::FrameCap:
        display.SetFrameCap(scene.preferences, NextChoice(kFrameCaps, display.frameCap));
        break;
    case Setting::ReducedEffects:
        display.SetReducedEffects(scene.preferences, !display.reducedEffects);
        break;
    case Setting::Music:
        display.SetMusicOn(scene.preferences, !display.musicOn);
        break;
    }
    Refresh();
}

std::string DisplayChoice::ValueText() const {
    const DisplaySettings& display = GetScene().display;
    switch (setting) {
    case Setting::NumberFormat: {
        const NumberStyle* style = NumberStyle::_instance.Get();
        // A missing style counts as Short, so the Local case is reached only with a style and can
        // use the pointer unchecked.
        switch (style != nullptr ? style->Format() : NumberFormat::Short) {
        case NumberFormat::Scientific:
            return Label("settings.numbers.scientific");
        case NumberFormat::Local:
            // Stored while playing in Korean or Japanese, and now in English: shown as short.
            if (style->LocalUnitsShown()) {
                return Label("settings.numbers.local");
            }
            break;
        case NumberFormat::Short:
            break;
        }
        return Label("settings.numbers.short");
    }
    case Setting::FrameCap:
        return FillIn(Label("settings.frameCap.value"), {std::to_string(display.frameCap)});
    case Setting::ReducedEffects:
        return Label(display.reducedEffects ? "settings.on" : "settings.off");
    case Setting::Music:
        return Label(display.musicOn ? "settings.on" : "settings.off");
    }
    return {};
}

void DisplayChoice::Refresh() {
    if (UiText* text = valueText.Get()) {
        text->text = ValueText();
    }
}

void VolumeControl::OnCreate() {
    Slider* bar = slider.Get();
    if (bar == nullptr) {
        return;
    }
    bar->minValue = 0.0f;
    bar->maxValue = 100.0f;
    bar->wholeNumbers = true;
    Scene& scene = GetScene();
    const bool music = of == Of::Music;
    // Set without notifying, and before the handler is added, so showing the stored volume does
    // not store it again.
    bar->SetValueWithoutNotify(
        static_cast<float>(music ? scene.display.musicVolumePercent : scene.display.volumePercent));
    // The scene is held by reference and must outlive the slider's handler; which volume is meant
    // is fixed here, so changing `of` later has no effect.
    bar->AddChangeHandler([&scene, music](float value) {
        // Rounds to the nearest whole percent, where a plain cast would turn 49.9 into 49.
        const auto percent = static_cast<int32_t>(std::lround(value));
        if (music) {
            scene.display.SetMusicVolumePercent(scene.preferences, percent);
        } else {
            scene.display.SetVolumePercent(scene.preferences, percent);
        }
    });
}

// The wallet and the offers are each skipped when absent, so the rest is still redrawn.
void ShowNumbersAgain(Scene& scene) {
    if (Statistics* wallet = Statistics::_instance.Get()) {
        // Adding zero leaves the balance alone; the call is made for the text it refreshes.
        wallet->AddMoney(Decimal(0));
        wallet->SetMaxBallNum();
        wallet->SetBallDamage();
        wallet->SetTapDamage();
        wallet->SetBallSpeed();
        wallet->SetOfflineIncome();
        wallet->SetFireRate();
    }
    if (ADs* offers = ADs::_instance.Get()) {
        offers->ShowMoneyOffer();
    }
    for (const Ref<NumberText>& amount : scene.FindAll<NumberText>(true)) {
        amount->Show();
    }
    for (const Ref<Block>& entry : scene.FindAll<Block>()) {
        if (Block* block = entry.Get()) {
            if (WorldText* text = block->hpText.Get()) {
                // Written from the block's present hp, so only the form of the number changes.
                text->text = ShowNumber(block->hp);
            }
        }
    }
}

} // namespace hailstone
