// How a text sits in its box (widgets) or around its object's position (world text).
#pragma once

namespace hailstone {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

} // namespace hailstone
