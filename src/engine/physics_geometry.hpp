// Where a collider's shape lies on its body: the object's transform relative to the body's object,
// turned into the centre, angle and extent Box2D needs.
#pragma once

#include "engine/vec2.hpp"

namespace hailstone {

class GameObject;

// A translation, rotation (degrees) and scale, applied in the order scale, rotate, translate.
struct Placement {
    Vec2 position;
    float degrees = 0.0f;
    Vec2 scale{1.0f, 1.0f};

    // The object's own local transform.
    static Placement LocalOf(const GameObject& object);
    // `inner` expressed in the frame this placement maps into. Scale is composed per axis, an
    // approximation under a rotated, unevenly scaled parent (the scene's own WorldScale is too).
    Placement Then(const Placement& inner) const;
    Vec2 Apply(Vec2 point) const;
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
    bool HasExtent() const;
    bool operator==(const ShapeGeometry&) const = default;
};

// `inBody`: the collider object's placement in the body's frame, with the body object's world
// scale folded in.
ShapeGeometry BoxGeometry(Vec2 size, Vec2 offset, const Placement& inBody);
ShapeGeometry CircleGeometry(float radius, Vec2 offset, const Placement& inBody);

// Degrees to radians and back, the way the scene counts rotation (counter-clockwise positive).
float ToRadians(float degrees);
float ToDegrees(float radians);

} // namespace hailstone
