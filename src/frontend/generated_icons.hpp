// The block faces and the interface icons, drawn in code like the other generated pictures.
#pragma once

#include "frontend/generated_pictures.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

// The names of those pictures (scene/art_names.hpp), all white shapes to be tinted.
std::vector<std::string> GeneratedIconNames();

std::optional<GeneratedPicture> GenerateIcon(std::string_view name);

} // namespace hailstone
