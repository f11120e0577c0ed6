// A text in the interface.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/graphics/text_alignment.hpp"

#include <string>

namespace hailstone {

class UiText : public Component {
public:
    std::string text;
    // Line height in canvas units.
    float fontSize = 40.0f;
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    // The label's weight. On a regular label, <b> ... </b> in the text draws that part bold.
    bool bold = true;
    // Labels let the pointer through unless asked otherwise.
    bool raycastTarget = false;
};

} // namespace hailstone
