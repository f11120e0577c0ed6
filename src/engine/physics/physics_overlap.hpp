// Exact overlap tests for trigger pairs, which the world finds itself (Box2D reports none of the
// pairs a game needs most: trigger against trigger, against static or kinematic colliders, and
// against colliders on the same body). Internal to the physics world.
#pragma once

#include "engine/physics/physics_geometry.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

namespace hailstone {

// A convex point set with a radius around it, in world space: a box (4 corners, radius 0), a
// circle (its centre) or a circle swept along its path in the step (2 points).
struct OverlapShape {
    b2Vec2 points[4];
    int count = 0;
    float radius = 0.0f;
};

// Shapes that only touch (a block edge to edge with its neighbour) do not overlap: each shape is
// shrunk by this much before the test.
inline constexpr float kTouchTolerance = 0.001f;

// `geometry` on a body at `now`; a circle that was at `before` at the start of the step is swept
// from there.
OverlapShape MakeOverlapShape(const ShapeGeometry& geometry, const b2Transform& now,
                              const b2Transform& before);

bool Overlap(const OverlapShape& a, const OverlapShape& b);

} // namespace hailstone
