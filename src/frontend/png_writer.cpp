/*
 * Checks the buffer against the image size, wraps it in an SDL surface without copying and has
 * SDL_image encode it to the path; a failed step throws PngError.
 */
#include "frontend/png_writer.hpp"

#include "frontend/sdl_handles.hpp"

#include <string>

#if HAILSTONE_HAS_SDL_IMAGE
#include <SDL_image.h>
#endif

namespace hailstone {

void WritePng(const std::filesystem::path& path, int width, int height,
              std::span<const uint8_t> rgba) {
    // The signs are tested first, since a negative size cast to size_t turns huge; casting before
    // multiplying avoids int overflow. A 2 x 3 image needs 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw PngError("a " + std::to_string(width) + " x " + std::to_string(height) +
                       " image needs four bytes a pixel, not " + std::to_string(rgba.size()) +
                       " bytes");
    }
#if HAILSTONE_HAS_SDL_IMAGE
    // The surface only lends the pixels to the writer, which reads them.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        throw PngError("cannot hold the image for " + path.string() + ": " + SDL_GetError());
    }
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        throw PngError("cannot write " + path.string() + ": " + IMG_GetError());
    }
#else
    // The size check still comes first here, so a mismatched buffer gets that error instead.
    throw PngError("cannot write " + path.string() + ": this build writes no PNG files");
#endif
}

} // namespace hailstone
