// The shapes the front end draws for a sprite or image of any scene, white, to be tinted by the
// colour the sprite carries. A scene names them with these, so a typo does not compile.
#pragma once

#include <array>
#include <string_view>

namespace hailstone::shapes {

inline constexpr std::string_view kSquare = "square";   // a filled square
inline constexpr std::string_view kRounded = "rounded"; // rounded corners: tiles, buttons, panels
inline constexpr std::string_view kPill = "pill";       // fully rounded ends: bars, the barrel
inline constexpr std::string_view kCircle = "circle";   // a filled disc: balls, dots
inline constexpr std::string_view kRing = "ring";       // a circle outline
inline constexpr std::string_view kGlow = "glow";       // a disc fading out from the centre

inline constexpr std::array<std::string_view, 6> kAll{kSquare, kRounded, kPill,
                                                      kCircle, kRing,    kGlow};

} // namespace hailstone::shapes
