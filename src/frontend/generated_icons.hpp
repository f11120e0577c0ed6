// The block faces and the interface icons, drawn in code like the other generated pictures.
#pragma once

#include "frontend/generated_pictures.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

// The names, all white shapes to be tinted:
//   "face-soft", "face-round", "face-cut", "face-sharp"  block rims: rounded corners of a quarter,
//       round ones, cut corners, nearly square ones
//   "spark", "shard"  explosion particles: a four-pointed star, a diamond
//   "icon-sound-on", "icon-sound-off", "icon-settings"  the sound switch and the settings button
//   "badge-star", "badge-crown", "badge-gem"  pictures for the level-up panel
std::vector<std::string> GeneratedIconNames();

std::optional<GeneratedPicture> GenerateIcon(std::string_view name);

} // namespace hailstone
