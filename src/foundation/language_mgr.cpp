/*
 * Picks the language in force and hands out catalogue rows and named labels in it. Each lookup
 * asks CurrentLanguage afresh, so no text is cached here, and widgets keep old text until Apply
 * runs again. OnCreate registers the instance and fills existing widgets; ChooseLanguage stores a
 * new choice, refreshes the widgets and then runs the listeners. The free functions at the end
 * reach the registered instance through current.
 */
#include "foundation/language_mgr.hpp"

#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "foundation/catalogue_rows.hpp"
#include "foundation/labels.hpp"
#include "foundation/languaage_settext.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"

namespace hailstone {

namespace {

// Empty, or a code the key's rule refused (logged), follows the device.
std::optional<Language> StoredLanguage(const Preferences& preferences) {
    return ParseLanguageCode(LoadSavedText(preferences, saved_keys::kLanguage));
}

// The negative test has to come before the cast: -1 as size_t would be a huge index. Callers get
// nullptr for a bad index and supply their own fallback text.
const CatalogueRow* RowAt(int32_t iIndex) {
    if (iIndex < 0 || iIndex >= LanguageMgr::kRowCount) {
        return nullptr;
    }
    return &kCatalogueRows[static_cast<size_t>(iIndex)];
}

} // namespace

Ref<LanguageMgr> LanguageMgr::current;
std::optional<Language> LanguageMgr::commandLineLanguage;

void LanguageMgr::OnCreate() {
    if (current) {
        Log::Error("not Single LanguageMgr");
        return;
    }
    // Both current and chosenLanguage must be set before the loop, because Apply finds the
    // catalogue through current and reads the language from it.
    current = RefTo<LanguageMgr>();
    chosenLanguage = StoredLanguage(GetScene().preferences);
    // Labels on widgets shown before the game woke up found no catalogue yet.
    for (const Ref<LanguaageSettext>& label : GetScene().FindAll<LanguaageSettext>(true)) {
        label->Apply();
    }
}

std::string LanguageMgr::GetMsg(int32_t iIndex) const {
    switch (CurrentLanguage()) {
    case Language::Korean:
        return GetKorean(iIndex);
    case Language::Japanese:
        return GetJapan(iIndex);
    case Language::English:
        break;
    }
    return GetEnglish(iIndex);
}

std::string LanguageMgr::GetKorean(int32_t iIndex) const {
    const CatalogueRow* row = RowAt(iIndex);
    return row != nullptr ? std::string(row->korean) : "none";
}

// A bad index gives an empty string here, whereas Korean and English give "none".
std::string LanguageMgr::GetJapan(int32_t iIndex) const {
    const CatalogueRow* row = RowAt(iIndex);
    return row != nullptr ? std::string(row->japanese) : "";
}

std::string LanguageMgr::GetEnglish(int32_t iIndex) const {
    const CatalogueRow* row = RowAt(iIndex);
    return row != nullptr ? std::string(row->english) : "none";
}

std::string LanguageMgr::GetMyLanguage() const {
    return SystemLanguageValue();
}

std::string LanguageMgr::GetLabel(std::string_view name) const {
    const Label* label = FindLabel(name);
    if (label == nullptr) {
        Log::Error("no label named \"" + std::string(name) + "\"");
        return std::string(name);
    }
    switch (CurrentLanguage()) {
    case Language::Korean:
        return std::string(label->korean);
    case Language::Japanese:
        return std::string(label->japanese);
    case Language::English:
        break;
    }
    return std::string(label->english);
}

// The first source that is set wins: command line, then the player's choice, then the device.
Language LanguageMgr::CurrentLanguage() const {
    if (commandLineLanguage) {
        return *commandLineLanguage;
    }
    if (chosenLanguage) {
        return *chosenLanguage;
    }
    return SystemLanguage();
}

void LanguageMgr::ChooseLanguage(std::optional<Language> language) {
    chosenLanguage = language;
    // With Japanese from the command line and Korean picked, CurrentLanguage would still answer
    // Japanese without this reset.
    commandLineLanguage.reset();
    GetScene().preferences.SetString(saved_keys::kLanguage,
                                     language ? LanguageCode(*language) : std::string_view{});
    for (const Ref<LanguaageSettext>& label : GetScene().FindAll<LanguaageSettext>(true)) {
        label->Apply();
    }
    // Listeners run after the widgets, so they already see the new language and the refreshed
    // texts.
    for (const std::function<void()>& listener : languageListeners_) {
        listener();
    }
}

void LanguageMgr::WhenLanguageChanges(std::function<void()> listener) {
    languageListeners_.push_back(std::move(listener));
}

std::string LabelText(std::string_view name) {
    if (const LanguageMgr* catalogue = LanguageMgr::current.Get()) {
        return catalogue->GetLabel(name);
    }
    const Label* label = FindLabel(name);
    return label != nullptr ? std::string(label->english) : std::string(name);
}

// Without a registered catalogue the listener is dropped, not queued, so callers must register
// after the catalogue's OnCreate.
void WhenLanguageChanges(std::function<void()> listener) {
    if (LanguageMgr* catalogue = LanguageMgr::current.Get()) {
        catalogue->WhenLanguageChanges(std::move(listener));
    }
}

} // namespace hailstone
