// Where a collider's shape lies on its body: the object's transform relative to the body's object,
// turned into the centre, angle and extent Box2D needs. Inline: the world evaluates it for every
// collider at every physics step.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/core/vec2.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hailstone {

// Degrees to radians and back, the way the scene counts rotation (counter-clockwise positive).
inline float ToRadians(float degrees) {
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}
inline float ToDegrees(float radians) {
    return radians * (180.0f / std::numbers::pi_v<float>);
}

// Whether `vector`'s length times `factor` (as Vec2::Length() and a float product give it) is
// certainly below `limit`, found from the squares without the square root. The squares, in
// double, are exact to far better than the float rounding of the length and the product, and
// the margin covers both; false when it is too close to call (or for NaN, infinity or a limit
// of zero or less), and the caller works the length out itself.
inline bool LengthCertainlyBelow(Vec2 vector, float factor, float limit) {
    if (!(limit > 0.0f) || !(factor >= 0.0f)) {
        return false;
    }
    constexpr double kMargin = 1.0 + 1e-5; // the float roundings are a few parts in 10^7
    const double x = vector.x;
    const double y = vector.y;
    const double scale = static_cast<double>(factor) * factor;
    const double bound = static_cast<double>(limit) * limit;
    return (x * x + y * y) * scale * kMargin < bound;
}

// A translation, rotation (degrees) and scale, applied in the order scale, rotate, translate.
struct Placement {
    Vec2 position;
    float degrees = 0.0f;
    Vec2 scale{1.0f, 1.0f};

    // The object's own local transform.
    static Placement LocalOf(const GameObject& object) {
        return {object.LocalPosition(), object.LocalRotation(), object.LocalScale()};
    }
    // `inner` expressed in the frame this placement maps into. Scale is composed per axis, an
    // approximation under a rotated, unevenly scaled parent (the scene's own WorldScale is too).
    Placement Then(const Placement& inner) const {
        return {Apply(inner.position), degrees + inner.degrees, scale.Scaled(inner.scale)};
    }
    Vec2 Apply(Vec2 point) const {
        const Vec2 scaled = point.Scaled(scale);
        if (degrees == 0.0f) { // the common case (blocks in a wave group): no trigonometry
            return position + scaled;
        }
        const float cosine = std::cos(ToRadians(degrees));
        const float sine = std::sin(ToRadians(degrees));
        return position +
               Vec2{cosine * scaled.x - sine * scaled.y, sine * scaled.x + cosine * scaled.y};
    }
};

// A collider's shape in its body's frame (world units, no scale left in the frame).
struct ShapeGeometry {
    bool circle = false;
    Vec2 center;
    float radians = 0.0f;
    Vec2 halfExtents;    // boxes
    float radius = 0.0f; // circles

    // Box2D cannot make a shape this thin; such a collider touches nothing.
    static constexpr float kMinimumExtent = 0.0025f;
    bool HasExtent() const {
        return circle ? radius >= kMinimumExtent
                      : halfExtents.x >= kMinimumExtent && halfExtents.y >= kMinimumExtent;
    }
    // Half the shape's thickness: a circle's radius, a box's smaller half-extent.
    float HalfThickness() const { return circle ? radius : std::min(halfExtents.x, halfExtents.y); }
    bool operator==(const ShapeGeometry&) const = default;
};

// `inBody`: the collider object's placement in the body's frame, with the body object's world
// scale folded in.
inline ShapeGeometry BoxGeometry(Vec2 size, Vec2 offset, const Placement& inBody) {
    ShapeGeometry geometry;
    geometry.center = inBody.Apply(offset);
    geometry.radians = ToRadians(inBody.degrees);
    const Vec2 extent = size.Scaled(inBody.scale) * 0.5f;
    geometry.halfExtents = {std::fabs(extent.x), std::fabs(extent.y)};
    return geometry;
}

inline ShapeGeometry CircleGeometry(float radius, Vec2 offset, const Placement& inBody) {
    ShapeGeometry geometry;
    geometry.circle = true;
    geometry.center = inBody.Apply(offset);
    geometry.radians = ToRadians(inBody.degrees);
    geometry.radius =
        std::fabs(radius) * std::max(std::fabs(inBody.scale.x), std::fabs(inBody.scale.y));
    return geometry;
}

} // namespace hailstone
