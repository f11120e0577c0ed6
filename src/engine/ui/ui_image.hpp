// A picture in the interface; also the background of panels and buttons.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/graphics/shape_names.hpp"

#include <string>

namespace hailstone {

enum class FillMethod { None, Horizontal, Vertical, Radial };

class UiImage : public Component {
public:
    // A generated shape ("rounded", "square", "circle", ...) or a named generated picture.
    std::string sprite{shapes::kSquare};
    Color color;
    // With a fill method, the share of the picture shown, from the left, bottom or top (radial).
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    // An image takes the pointer: a press on it never reaches the field.
    bool raycastTarget = true;
};

} // namespace hailstone
