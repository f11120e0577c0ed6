#include "engine/physics_overlap.hpp"

#include <algorithm>

namespace hailstone {

OverlapShape MakeOverlapShape(const ShapeGeometry& geometry, const b2Transform& now,
                              const b2Transform& before) {
    OverlapShape shape;
    const b2Vec2 center(geometry.center.x, geometry.center.y);
    if (geometry.circle) {
        shape.radius = std::max(geometry.radius - kTouchTolerance, 0.0f);
        shape.points[0] = b2Mul(now, center);
        const b2Vec2 start = b2Mul(before, center);
        shape.count = 1;
        if (b2DistanceSquared(start, shape.points[0]) > b2_epsilon * b2_epsilon) {
            shape.points[shape.count++] = start;
        }
        return shape;
    }
    const float hx = std::max(geometry.halfExtents.x - kTouchTolerance, 0.0f);
    const float hy = std::max(geometry.halfExtents.y - kTouchTolerance, 0.0f);
    const b2Transform local(center, b2Rot(geometry.radians));
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (const b2Vec2& corner : corners) {
        shape.points[shape.count++] = b2Mul(now, b2Mul(local, corner));
    }
    return shape;
}

bool Overlap(const OverlapShape& a, const OverlapShape& b) {
    b2DistanceInput input;
    input.proxyA.Set(a.points, a.count, 0.0f);
    input.proxyB.Set(b.points, b.count, 0.0f);
    input.transformA.SetIdentity();
    input.transformB.SetIdentity();
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput output;
    b2Distance(&output, &cache, &input);
    // Cores that intersect give a distance of exactly 0; the tolerance above already keeps shapes
    // that merely touch apart.
    return output.distance <= a.radius + b.radius + b2_epsilon;
}

} // namespace hailstone
