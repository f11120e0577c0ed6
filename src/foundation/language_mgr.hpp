// The message catalogue: the game's texts by row in Korean, Japanese and English, and our own
// labels by name, in the language chosen at each lookup.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/system_language.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

class LanguageMgr : public Component {
public:
    // The first catalogue holder created; a second one is refused and logged.
    static Ref<LanguageMgr> current;

    static constexpr int32_t kRowCount = 62;

    // The language the command line fixed for the run (`--lang`); it beats the stored choice and
    // the device until the player picks a language in the settings panel.
    static std::optional<Language> commandLineLanguage;

    // The player's choice, read from the store when created; empty: follow the device.
    std::optional<Language> chosenLanguage;

    void OnCreate() override;

    // Row `iIndex` in the current language. Outside 0 .. 61: "none" in Korean and English, "" in
    // Japanese.
    std::string GetMsg(int32_t iIndex) const;
    std::string GetKorean(int32_t iIndex) const;
    std::string GetJapan(int32_t iIndex) const;
    std::string GetEnglish(int32_t iIndex) const;
    // The device's language as the environment names it, unchanged (e.g. "ko_KR.UTF-8").
    std::string GetMyLanguage() const;

    // Our own label `name` (labels.hpp) in the current language. An unknown name is a fault of the
    // caller: it is logged and the name itself is shown, so the gap is visible.
    std::string GetLabel(std::string_view name) const;

    // The language of the next lookup: the command line's, else the player's, else the device's,
    // read at this very lookup, so a change of the device's language shows in the next text asked
    // for (labels already set keep theirs).
    Language CurrentLanguage() const;

    // The settings panel's choice (empty: follow the device): stored at once, used by every lookup
    // from now on, and shown at once by every label the scene set from the catalogue.
    void ChooseLanguage(std::optional<Language> language);

    // Called after every change of language, once the scene's catalogue labels show it: for texts
    // that code composes, which would otherwise keep the old language until they are made again.
    // A listener that outlives its target must check its own handle.
    void WhenLanguageChanges(std::function<void()> listener);

private:
    std::vector<std::function<void()>> languageListeners_;
};

// Our own label `name` in the current language; the English text while no catalogue is
// registered (a scene without one, or before it wakes).
std::string LabelText(std::string_view name);

// Calls `listener` after every change of language, when a catalogue is registered; see
// LanguageMgr::WhenLanguageChanges.
void WhenLanguageChanges(std::function<void()> listener);

} // namespace hailstone
