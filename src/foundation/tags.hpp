// The tags the game gives scene objects and compares in contacts. The scene sets them from here
// and the components compare against these, so the two sides cannot drift apart.
#pragma once

#include <string_view>

namespace hailstone::tags {

// A shot of the cannon.
inline constexpr std::string_view kBall = "Ball";
// A block; a ball plays its hit sound only against one.
inline constexpr std::string_view kBlock = "Block";
// The trigger zone across the bottom of the field.
inline constexpr std::string_view kBoundary = "Boundary";
// The beam collider of a laser block.
inline constexpr std::string_view kMerge = "Merge";
// A laser block; no behaviour compares it.
inline constexpr std::string_view kLaser = "Laser";

} // namespace hailstone::tags
