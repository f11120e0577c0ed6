/*
 * Writes the amount, formatted by ShowNumber, into the UiText on the same object, if there is one.
 */
#include "foundation/number_text.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/ui_text.hpp"
#include "foundation/number_style.hpp"

namespace hailstone {

void NumberText::Show() {
    if (UiText* text = Object().GetComponent<UiText>()) {
        text->text = ShowNumber(amount);
    }
}

} // namespace hailstone
