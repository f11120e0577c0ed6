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

// The names a scene can give a sprite:
//   "square"      a filled square
//   "rounded"     a square with rounded corners (blocks, buttons, panels)
//   "pill"        fully rounded ends (bars, the cannon barrel)
//   "circle"      a filled disc (balls, dots)
//   "ring"        a circle outline
//   "glow"        a disc fading out from the centre (trails, particles)
//   "background0" to "background4"  full-screen gradients with a faint pattern, in colour
//   and the block faces, particles, icons and badges of generated_icons.hpp
std::vector<std::string> GeneratedPictureNames();

// The picture for a name, or nothing for an unknown name.
std::optional<GeneratedPicture> GeneratePicture(std::string_view name);

} // namespace hailstone
