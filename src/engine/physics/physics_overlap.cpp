#include "engine/physics/physics_overlap.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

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

// A shape's extent along the world's axes: its projections onto (1, 0) and (0, 1), which are
// its points' coordinates themselves.
struct Extents {
    float lowX = 0.0f;
    float highX = 0.0f;
    float lowY = 0.0f;
    float highY = 0.0f;
};

Extents ExtentsOf(const OverlapShape& shape) {
    Extents extents{shape.points[0].x, shape.points[0].x, shape.points[0].y, shape.points[0].y};
    for (int i = 1; i < shape.count; ++i) {
        extents.lowX = std::min(extents.lowX, shape.points[i].x);
        extents.highX = std::max(extents.highX, shape.points[i].x);
        extents.lowY = std::min(extents.lowY, shape.points[i].y);
        extents.highY = std::max(extents.highY, shape.points[i].y);
    }
    return extents;
}

// Whether the projections onto `scale` times a world axis, of two shapes whose extents along
// that axis are given, are apart or only touch. Scaling keeps the projections in order (or
// reverses it when negative), so the extremes scale alone to the same values the points would.
bool ApartAlong(float lowA, float highA, float lowB, float highB, float scale) {
    const float a0 = lowA * scale;
    const float a1 = highA * scale;
    const float b0 = lowB * scale;
    const float b1 = highB * scale;
    return std::max(a0, a1) <= std::min(b0, b1) || std::max(b0, b1) <= std::min(a0, a1);
}

// A box with its first edge along x and its second along y, exactly.
bool AlongTheAxes(const OverlapShape& box) {
    const b2Vec2* corner = box.points;
    return corner[0].y == corner[1].y && corner[1].x == corner[2].x && corner[2].y == corner[3].y &&
           corner[3].x == corner[0].x;
}

// True when an edge normal of `edges` separates the two shapes (or they only touch along it).
bool EdgeSeparates(const OverlapShape& edges, const Extents& own, const OverlapShape& other,
                   const Extents& theirs) {
    int normals = edges.count;
    if (edges.count == 4) {
        const b2Vec2* corner = edges.points;
        // A box with its edges along the world's axes (not turned, most often): the normals are
        // the world's axes, scaled by the edges' lengths.
        if (AlongTheAxes(edges)) {
            return ApartAlong(own.lowY, own.highY, theirs.lowY, theirs.highY,
                              corner[1].x - corner[0].x) ||
                   ApartAlong(own.lowX, own.highX, theirs.lowX, theirs.highX,
                              -(corner[2].y - corner[1].y));
        }
        // Opposite edges that are exactly opposite vectors: along their normals the test is the
        // same, mirrored.
        const b2Vec2 first = corner[1] - corner[0];
        const b2Vec2 second = corner[2] - corner[1];
        const b2Vec2 third = corner[3] - corner[2];
        const b2Vec2 fourth = corner[0] - corner[3];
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

bool BoundsOverlap(const OverlapShape& a, const Extents& ea, const OverlapShape& b,
                   const Extents& eb) {
    return !(ea.highX + a.radius < eb.lowX - b.radius || eb.highX + b.radius < ea.lowX - a.radius ||
             ea.highY + a.radius < eb.lowY - b.radius || eb.highY + b.radius < ea.lowY - a.radius);
}

// Whether `box` is a box with its edges along the world's axes and a point of `circle` lies
// strictly inside it.
bool CentreInsideBox(const OverlapShape& box, const Extents& extents, const OverlapShape& circle) {
    if (box.count != 4 || box.radius != 0.0f || circle.count > 2 || !AlongTheAxes(box)) {
        return false;
    }
    for (int i = 0; i < circle.count; ++i) {
        const b2Vec2 point = circle.points[i];
        if (extents.lowX < point.x && point.x < extents.highX && extents.lowY < point.y &&
            point.y < extents.highY) {
            return true;
        }
    }
    return false;
}

// How far the distance routine's answer lies from the exact distance at most, with room to spare:
// its rounding is a few units in the last place of coordinates of a few units.
constexpr float kCertainly = 1e-4f;

// The answer of the distance test below for a circle (or its sweep) and a box with its edges along
// the world's axes, where the distance between them is plainly on one side of `reach`: the
// distance from either end of the sweep to the box is never less than the sweep's, that from the
// sweep's bounds never more. Empty where the distance is that close to `reach`; the routine
// decides.
std::optional<bool> CircleMeetsBox(const Extents& box, const OverlapShape& circle, float reach) {
    float nearest = INFINITY; // squared, from an end of the sweep
    float lowX = circle.points[0].x;
    float highX = lowX;
    float lowY = circle.points[0].y;
    float highY = lowY;
    for (int i = 0; i < circle.count; ++i) {
        const b2Vec2 point = circle.points[i];
        const float dx = std::max({box.lowX - point.x, point.x - box.highX, 0.0f});
        const float dy = std::max({box.lowY - point.y, point.y - box.highY, 0.0f});
        nearest = std::min(nearest, dx * dx + dy * dy);
        lowX = std::min(lowX, point.x);
        highX = std::max(highX, point.x);
        lowY = std::min(lowY, point.y);
        highY = std::max(highY, point.y);
    }
    const float within = reach - kCertainly;
    if (within > 0.0f && nearest < within * within) {
        return true;
    }
    const float gapX = std::max({box.lowX - highX, lowX - box.highX, 0.0f});
    const float gapY = std::max({box.lowY - highY, lowY - box.highY, 0.0f});
    const float beyond = reach + kCertainly;
    if (gapX * gapX + gapY * gapY > beyond * beyond) {
        return false;
    }
    return std::nullopt;
}

bool IsCircle(const OverlapShape& shape) {
    return shape.count <= 2 && shape.radius > 0.0f;
}

bool IsBoxAlongTheAxes(const OverlapShape& shape) {
    return shape.count == 4 && shape.radius == 0.0f && AlongTheAxes(shape);
}

} // namespace

bool Overlap(const OverlapShape& a, const OverlapShape& b) {
    const Extents ea = ExtentsOf(a);
    const Extents eb = ExtentsOf(b);
    if (!BoundsOverlap(a, ea, b, eb)) {
        return false; // most candidates of the broad phase, whose bounds are fattened
    }
    // Two boxes: separating axes. The distance routine below cannot tell two boxes that overlap
    // from two that only touch, and in line with each other it may miss an overlap by a hair.
    if (a.count == 4 && b.count == 4 && a.radius == 0.0f && b.radius == 0.0f) {
        return !EdgeSeparates(a, ea, b, eb) && !EdgeSeparates(b, eb, a, ea);
    }
    // A circle whose centre (or one end of its sweep) lies inside a box that is not turned meets
    // it, as the distance routine would find: most of a ball's steps through a laser block.
    if (CentreInsideBox(a, ea, b) || CentreInsideBox(b, eb, a)) {
        return true;
    }
    // Shapes that merely touch are kept apart by the shrinking above; what is left here is the
    // distance routine's own rounding.
    constexpr float kRounding = 1e-5f;
    const float reach = a.radius + b.radius + kRounding;
    // A circle beside a box that is not turned, plainly in reach or out of it (a ball crossing a
    // thin beam, or passing a laser block's edge): the answer without the routine.
    if (IsBoxAlongTheAxes(a) && IsCircle(b)) {
        if (const std::optional<bool> certain = CircleMeetsBox(ea, b, reach)) {
            return *certain;
        }
    } else if (IsBoxAlongTheAxes(b) && IsCircle(a)) {
        if (const std::optional<bool> certain = CircleMeetsBox(eb, a, reach)) {
            return *certain;
        }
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
    return output.distance <= reach;
}

} // namespace hailstone
