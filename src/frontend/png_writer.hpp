// Writes RGBA pixels as a PNG file with SDL2_image, for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>

namespace hailstone {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes a width x height image, rows top to bottom, four bytes R, G, B, A per pixel, replacing
// the file. Throws PngError when the pixel count does not match the size, or naming the path
// when the file cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba);

} // namespace hailstone
