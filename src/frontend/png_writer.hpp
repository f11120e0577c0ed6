// Writes RGBA pixels as a PNG file with zlib alone, for screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

namespace hailstone {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The PNG bytes of a width x height image, rows top to bottom, four bytes R, G, B, A per pixel.
// Throws PngError when the pixel count does not match the size.
std::vector<uint8_t> EncodePng(int width, int height, std::span<const uint8_t> rgba);

// Encodes and writes the file, replacing it; throws PngError naming the path when it cannot.
void WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba);

} // namespace hailstone
