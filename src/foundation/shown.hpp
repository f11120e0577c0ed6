// Showing values on scene objects that the scene may have left out: a missing label or object is
// simply not updated.
#pragma once

#include "engine/game_object.hpp"
#include "engine/ref.hpp"
#include "engine/ui_text.hpp"

#include <string>

namespace hailstone {

inline void ShowText(const Ref<UiText>& label, const std::string& text) {
    if (UiText* shown = label.Get()) {
        shown->text = text;
    }
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

} // namespace hailstone
