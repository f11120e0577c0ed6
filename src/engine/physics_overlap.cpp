#include "engine/physics_overlap.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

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
    // Most shapes are not turned on their body: b2Rot(0) without the sine and cosine.
    b2Rot turn;
    if (geometry.radians == 0.0f && !std::signbit(geometry.radians)) {
        turn.SetIdentity();
    } else {
        turn.Set(geometry.radians);
    }
    const b2Transform local(center, turn);
    const b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    for (const b2Vec2& corner : corners) {
        shape.points[shape.count++] = b2Mul(now, b2Mul(local, corner));
    }
    return shape;
}

namespace {

// The extent of `shape` along `axis`.
void Project(const OverlapShape& shape, b2Vec2 axis, float& low, float& high) {
    low = high = b2Dot(shape.points[0], axis);
    for (int i = 1; i < shape.count; ++i) {
        const float along = b2Dot(shape.points[i], axis);
        low = std::min(low, along);
        high = std::max(high, along);
    }
}

// True when an edge normal of `edges` separates the two shapes (or they only touch along it).
bool EdgeSeparates(const OverlapShape& edges, const OverlapShape& other) {
    // A box whose opposite edges are exactly opposite vectors (one not turned, most often) has
    // only two normals to look at: along the opposite ones the test is the same, mirrored.
    int normals = edges.count;
    if (edges.count == 4) {
        const b2Vec2 first = edges.points[1] - edges.points[0];
        const b2Vec2 second = edges.points[2] - edges.points[1];
        const b2Vec2 third = edges.points[3] - edges.points[2];
        const b2Vec2 fourth = edges.points[0] - edges.points[3];
        if (third.x == -first.x && third.y == -first.y && fourth.x == -second.x &&
            fourth.y == -second.y) {
            normals = 2;
        }
    }
    for (int i = 0; i < normals; ++i) {
        const b2Vec2 edge = edges.points[(i + 1) % edges.count] - edges.points[i];
        const b2Vec2 axis(-edge.y, edge.x);
        float lowA = 0.0f;
        float highA = 0.0f;
        float lowB = 0.0f;
        float highB = 0.0f;
        Project(edges, axis, lowA, highA);
        Project(other, axis, lowB, highB);
        if (highA <= lowB || highB <= lowA) {
            return true;
        }
    }
    return false;
}

bool BoundsOverlap(const OverlapShape& a, const OverlapShape& b) {
    float lowA = 0.0f;
    float highA = 0.0f;
    float lowB = 0.0f;
    float highB = 0.0f;
    for (const b2Vec2 axis : {b2Vec2(1.0f, 0.0f), b2Vec2(0.0f, 1.0f)}) {
        Project(a, axis, lowA, highA);
        Project(b, axis, lowB, highB);
        if (highA + a.radius < lowB - b.radius || highB + b.radius < lowA - a.radius) {
            return false;
        }
    }
    return true;
}

} // namespace

bool Overlap(const OverlapShape& a, const OverlapShape& b) {
    if (!BoundsOverlap(a, b)) {
        return false; // most candidates of the broad phase, whose bounds are fattened
    }
    // Two boxes: separating axes. The distance routine below cannot tell two boxes that overlap
    // from two that only touch, and in line with each other it may miss an overlap by a hair.
    if (a.count == 4 && b.count == 4 && a.radius == 0.0f && b.radius == 0.0f) {
        return !EdgeSeparates(a, b) && !EdgeSeparates(b, a);
    }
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
    // Shapes that merely touch are kept apart by the shrinking above; what is left here is the
    // distance routine's own rounding.
    constexpr float kRounding = 1e-5f;
    return output.distance <= a.radius + b.radius + kRounding;
}

} // namespace hailstone
