// A box around a point within which each rectangle it was narrowed by holds every point or none,
// just as it held the first: whatever lay under that point lies under any point of the box. The
// pointer moves a little every frame while the interface stands still, so what lies under it is
// looked for again only once it leaves the box.
#pragma once

#include "engine/core/vec2.hpp"
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hailstone {

class HitRegion {
public:
    // Holds no point.
    HitRegion() = default;
    // The whole plane around `point`, to be narrowed; nothing for a point that is not a number.
    explicit HitRegion(Vec2 point) : point_(point) {
        if (!std::isnan(point.x) && !std::isnan(point.y)) {
            min_ = {-kInfinity, -kInfinity};
            max_ = {kInfinity, kInfinity};
        }
    }

    bool Contains(Vec2 point) const {
        return point.x >= min_.x && point.y >= min_.y && point.x <= max_.x && point.y <= max_.y;
    }

    // Narrows the box to where `rect` holds points exactly as it holds the first one, and returns
    // whether it holds that one. Bounds compare as Rect::Contains does, so the edges are exact.
    bool Narrow(const Rect& rect) {
        const Vec2 rectMax = rect.Max();
        if (rect.Contains(point_)) {
            min_ = {std::max(min_.x, rect.min.x), std::max(min_.y, rect.min.y)};
            max_ = {std::min(max_.x, rectMax.x), std::min(max_.y, rectMax.y)};
            return true;
        }
        // Beyond one of its sides (or a rectangle with a NaN, which holds no point at all): the
        // box stays on that side of the farthest, to be as wide as it can.
        enum class Side { None, Left, Right, Below, Above } side = Side::None;
        float gap = 0.0f;
        const auto consider = [&side, &gap](bool beyond, float distance, Side which) {
            if (beyond && distance > gap) {
                side = which;
                gap = distance;
            }
        };
        consider(point_.x < rect.min.x, rect.min.x - point_.x, Side::Left);
        consider(point_.x > rectMax.x, point_.x - rectMax.x, Side::Right);
        consider(point_.y < rect.min.y, rect.min.y - point_.y, Side::Below);
        consider(point_.y > rectMax.y, point_.y - rectMax.y, Side::Above);
        switch (side) {
        case Side::Left:
            max_.x = std::min(max_.x, std::nextafter(rect.min.x, -kInfinity));
            break;
        case Side::Right:
            min_.x = std::max(min_.x, std::nextafter(rectMax.x, kInfinity));
            break;
        case Side::Below:
            max_.y = std::min(max_.y, std::nextafter(rect.min.y, -kInfinity));
            break;
        case Side::Above:
            min_.y = std::max(min_.y, std::nextafter(rectMax.y, kInfinity));
            break;
        case Side::None:
            break;
        }
        return false;
    }

private:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    Vec2 point_;
    Vec2 min_{kInfinity, kInfinity};
    Vec2 max_{-kInfinity, -kInfinity};
};

} // namespace hailstone
