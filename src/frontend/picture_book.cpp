#include "frontend/picture_book.hpp"

#include "engine/log.hpp"
#include "engine/shape_names.hpp"

namespace hailstone {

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
    Picture picture{texture.get(), generated->surface->w, generated->surface->h, generated->corner};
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
