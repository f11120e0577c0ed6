/*
 * Copies a catalogue text into the UiText on the same object, at creation and again on each Apply,
 * so a widget created before the catalogue still gets filled.
 */
#include "foundation/languaage_settext.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/language_mgr.hpp"

namespace hailstone {

void LanguaageSettext::OnCreate() {
    Apply();
}

void LanguaageSettext::Apply() {
    LanguageMgr* catalogue = LanguageMgr::current.Get();
    UiText* text = Object().GetComponent<UiText>();
    if (catalogue == nullptr || text == nullptr) {
        return;
    }
    text->text = label.empty() ? catalogue->GetMsg(index) : catalogue->GetLabel(label);
}

} // namespace hailstone
