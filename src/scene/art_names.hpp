// The game's own pictures and sounds beyond the plain shapes: the scene names them here and the
// front end makes a picture or a clip for each of these names.
#pragma once

#include <array>
#include <string_view>

namespace hailstone::art {

// Full-screen gradients with a faint pattern, one shown behind the field at a time.
inline constexpr std::array<std::string_view, 5> kBackgrounds{
    "background0", "background1", "background2", "background3", "background4"};

inline constexpr std::string_view kBallHitClip = "ballHit"; // a ball against a block
inline constexpr std::string_view kLaserClip = "laser";     // a laser block's beam

} // namespace hailstone::art
