// A point or direction in the plane of the play field, in world units (or pixels, where a caller
// says so). Depth is not modelled: rotations are about the axis out of the screen.
#pragma once

#include <cmath>

namespace hailstone {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float factor) { return *this = *this * factor; }
    constexpr Vec2& operator/=(float divisor) { return *this = *this / divisor; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::hypot(x, y); }
    constexpr float LengthSquared() const { return x * x + y * y; }
    constexpr float Dot(Vec2 other) const { return x * other.x + y * other.y; }
    // The zero vector stays zero (a pointer exactly on the cannon gives no direction).
    Vec2 Normalized() const {
        const float length = Length();
        return length > 1e-5f ? Vec2{x / length, y / length} : Vec2{};
    }
    // Component-wise product, for scales.
    constexpr Vec2 Scaled(Vec2 factors) const { return {x * factors.x, y * factors.y}; }
};

constexpr Vec2 operator*(float factor, Vec2 v) {
    return v * factor;
}

inline float Dot(Vec2 a, Vec2 b) {
    return a.Dot(b);
}
inline float Distance(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

} // namespace hailstone
