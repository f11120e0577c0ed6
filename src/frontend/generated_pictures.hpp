// The pictures sprites name: shapes and background patterns drawn in code, so the game needs no
// image files.
#pragma once

#include "frontend/sdl_handles.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

struct GeneratedPicture {
    SurfacePtr surface; // white (or coloured, for backgrounds) RGBA, to be tinted by colour
    // Size of the corner pieces as a fraction of the picture's shorter side; the corners keep
    // their shape on any rectangle (nine-slice). 0 stretches the picture whole.
    float corner = 0;
};

// The names a scene can give a sprite: the shapes (engine/shape_names.hpp) and the game's
// backgrounds, block faces, particles and icons (scene/art_names.hpp).
std::vector<std::string> GeneratedPictureNames();

// The picture for a name, or nothing for an unknown name.
std::optional<GeneratedPicture> GeneratePicture(std::string_view name);

} // namespace hailstone
