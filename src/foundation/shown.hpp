// Showing values on scene objects that the scene may have left out: a missing label or object is
// simply not updated.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_text.hpp"

#include <cstdint>
#include <string>

namespace hailstone {

inline void ShowText(const Ref<UiText>& label, const std::string& text) {
    if (UiText* shown = label.Get()) {
        shown->text = text;
    }
}

// What a label's text was last made from: the label and the two numbers it shows. A text kept
// up every frame is made again only when these change.
struct ShownFrom {
    const UiText* label = nullptr;
    std::int64_t first = -1;
    std::int64_t second = -1;
    bool operator==(const ShownFrom&) const = default;
};

// True, and `kept` becomes `now`, when the text must be made again.
inline bool ShowAgain(ShownFrom& kept, const ShownFrom& now) {
    if (kept == now) {
        return false;
    }
    kept = now;
    return true;
}

inline void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) {
        target->SetActive(shown);
    }
}

} // namespace hailstone
