// A text placed in the world at its object's position (the hit points on a block).
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/graphics/text_alignment.hpp"

#include <string>

namespace hailstone {

class WorldText : public Component {
public:
    std::string text;
    // Height of a line in world units before the object's world scale.
    float fontSize = 0.3f;
    Color color;
    TextAlignment alignment = TextAlignment::Center;
    int sortingOrder = 0;
    // Regular is narrower: a long number still fits its block at a size that reads.
    bool bold = true;
};

} // namespace hailstone
