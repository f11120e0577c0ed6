// A widget rectangle placed by its bottom-left corner inside its parent's rectangle, in canvas
// units: the plainest layout to reason about in a test.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace hailstone::testing_support {

inline RectTransform& Corner(GameObject& object, Vec2 min, Vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition(min);
    rect.SetSizeDelta(size);
    return rect;
}

} // namespace hailstone::testing_support
