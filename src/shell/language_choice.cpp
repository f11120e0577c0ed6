#include "shell/language_choice.hpp"

#include "engine/scene.hpp"
#include "engine/ui/button.hpp"
#include "foundation/language_mgr.hpp"
#include "shell/display_choice.hpp"

namespace hailstone {

void LanguageChoice::OnStart() {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (!choices[i].button) {
            continue;
        }
        if (auto* button = choices[i].button->GetComponent<Button>()) {
            // The handler remembers the index, not the choice, so the order of choices must not
            // change after the start.
            button->AddClickHandler([self = RefTo<LanguageChoice>(), i] {
                if (self) {
                    self->Choose(i);
                }
            });
        }
    }
    if (const LanguageMgr* catalogue = LanguageMgr::current.Get()) {
        // A language given on the command line is the one in use until the player picks one.
        Highlight(LanguageMgr::commandLineLanguage ? LanguageMgr::commandLineLanguage
                                                   : catalogue->chosenLanguage);
    }
}

void LanguageChoice::Choose(std::size_t i) {
    if (i >= choices.size()) {
        return;
    }
    if (LanguageMgr* catalogue = LanguageMgr::current.Get()) {
        catalogue->ChooseLanguage(choices[i].language);
    }
    // The wallet's captions and units are composed by code, in the language of then.
    ShowNumbersAgain(GetScene());
    Highlight(choices[i].language);
}

void LanguageChoice::Highlight(const std::optional<Language>& language) {
    if (!group) {
        return;
    }
    for (const Choice& choice : choices) {
        // Two empty optionals compare equal, so an unset language finds the choice that follows
        // the device.
        if (choice.language == language) {
            // This is the group's click, which only changes looks, so Choose is not run again.
            group->click(choice.button);
            return;
        }
    }
}

} // namespace hailstone
