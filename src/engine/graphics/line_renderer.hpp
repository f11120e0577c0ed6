// A straight line between two points (the aiming guide, a laser beam).
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"

#include <array>
#include <stdexcept>

namespace hailstone {

class LineRenderer : public Component {
public:
    // In world units, or in the object's local space when `useWorldSpace` is false.
    std::array<Vec2, 2> points{};
    bool useWorldSpace = true;
    float width = 0.05f;
    Color color;
    int sortingOrder = 0;

    // `index` 0 or 1; throws std::out_of_range otherwise.
    void SetPosition(int index, Vec2 point) { points.at(CheckedIndex(index)) = point; }
    Vec2 GetPosition(int index) const { return points.at(CheckedIndex(index)); }

private:
    static std::size_t CheckedIndex(int index) {
        if (index < 0 || index > 1) {
            throw std::out_of_range("a line has two points: index 0 or 1");
        }
        return static_cast<std::size_t>(index);
    }
};

} // namespace hailstone
