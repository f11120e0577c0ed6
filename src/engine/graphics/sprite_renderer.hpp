// Draws a named, generated picture at its object's placement. Data only: the front end draws it.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"
#include "engine/graphics/shape_names.hpp"

#include <string>

namespace hailstone {

class SpriteRenderer : public Component {
public:
    // A generated shape ("square", "rounded", "circle", ...) or a named picture the front end
    // knows how to generate.
    std::string sprite{shapes::kSquare};
    Color color;
    // Local size before the object's world scale.
    Vec2 size{1.0f, 1.0f};
    // Higher draws later (on top); ties keep creation order.
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
};

} // namespace hailstone
