/*
 * Works out where a collider's shape lies in its body's frame. Placements are chained with Then,
 * the outer one on the left, and the result goes to BoxGeometry or CircleGeometry, which pass the
 * offset through Apply and fold the scale into the extent. Angles are degrees in a Placement and
 * radians in the finished geometry.
 */
#include "engine/physics_geometry.hpp"

#include "engine/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hailstone {

namespace {

// No rotation at all (the common case: blocks in a wave group) costs no trigonometry.
Vec2 Rotate(Vec2 v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const float radians = ToRadians(degrees);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine * v.x - sine * v.y, sine * v.x + cosine * v.y};
}

Vec2 Abs(Vec2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}

} // namespace

Placement Placement::LocalOf(const GameObject& object) {
    return {object.LocalPosition(), object.LocalRotation(), object.LocalScale()};
}

Placement Placement::Then(const Placement& inner) const {
    return {Apply(inner.position), degrees + inner.degrees, scale.Scaled(inner.scale)};
}

Vec2 Placement::Apply(Vec2 point) const {
    // Scale comes before rotation: at scale (2, 1) and 90 degrees, (1, 0) becomes (2, 0), then (0,
    // 2).
    return position + Rotate(point.Scaled(scale), degrees);
}

bool ShapeGeometry::HasExtent() const {
    return circle ? radius >= kMinimumExtent
                  : halfExtents.x >= kMinimumExtent && halfExtents.y >= kMinimumExtent;
}

ShapeGeometry BoxGeometry(Vec2 size, Vec2 offset, const Placement& inBody) {
    ShapeGeometry geometry;
    geometry.center = inBody.Apply(offset);
    geometry.radians = ToRadians(inBody.degrees);
    // Mirrored objects have negative scale, hence Abs: size (2, 1) at scale (-1, 3) gives (1,
    // 1.5).
    geometry.halfExtents = Abs(size.Scaled(inBody.scale)) * 0.5f;
    return geometry;
}

ShapeGeometry CircleGeometry(float radius, Vec2 offset, const Placement& inBody) {
    ShapeGeometry geometry;
    geometry.circle = true;
    geometry.center = inBody.Apply(offset);
    geometry.radians = ToRadians(inBody.degrees);
    // A circle stays a circle under uneven scale, so the larger axis counts: radius 0.5 at scale
    // (2, -3) gives 1.5.
    geometry.radius =
        std::fabs(radius) * std::max(std::fabs(inBody.scale.x), std::fabs(inBody.scale.y));
    return geometry;
}

float ToRadians(float degrees) {
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}

float ToDegrees(float radians) {
    return radians * (180.0f / std::numbers::pi_v<float>);
}

} // namespace hailstone
