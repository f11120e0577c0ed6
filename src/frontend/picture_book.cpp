#include "frontend/picture_book.hpp"

#include "engine/core/log.hpp"
#include "engine/graphics/shape_names.hpp"

namespace hailstone {

namespace {

bool EveryPixelOpaque(const SDL_Surface& surface) {
    // Generated pictures are 32-bit; any other layout is simply not taken for opaque.
    if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0) {
        return surface.format->BytesPerPixel == 4;
    }
    const auto* bytes = static_cast<const Uint8*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(bytes + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & surface.format->Amask) != surface.format->Amask) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

const Picture* PictureBook::Make(std::string_view name) {
    std::optional<GeneratedPicture> generated = GeneratePicture(name);
    if (!generated || !generated->surface) {
        return nullptr;
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, generated->surface.get()));
    if (!texture) {
        Log::Error("cannot make a texture for picture " + std::string(name) + ": " +
                   SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    // Pictures are scaled to every size; smooth sampling keeps the edges soft.
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    const SDL_Surface& surface = *generated->surface;
    Picture picture{texture.get(), surface.w, surface.h, generated->corner,
                    EveryPixelOpaque(surface)};
    textures_.emplace(std::string(name), std::move(texture));
    return &pictures_.emplace(std::string(name), picture).first->second;
}

const Picture& PictureBook::Get(std::string_view name) {
    if (auto found = pictures_.find(name); found != pictures_.end()) {
        return found->second;
    }
    if (const Picture* made = Make(name)) {
        return *made;
    }
    if (reportedUnknown_.insert(std::string(name)).second) {
        Log::Error("no picture is called \"" + std::string(name) + "\"; drawing a square");
    }
    if (name == shapes::kSquare) {
        static const Picture nothing;
        return nothing;
    }
    // Remembered under the unknown name, so the next frame does not try to make it again.
    const Picture square = Get(shapes::kSquare);
    return pictures_.emplace(std::string(name), square).first->second;
}

} // namespace hailstone
