// The generated pictures as textures of one renderer, made on first use and kept.
#pragma once

#include "frontend/generated_pictures.hpp"
#include "frontend/sdl_handles.hpp"

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace hailstone {

struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    float corner = 0;    // see GeneratedPicture::corner
    bool opaque = false; // every pixel fully opaque: what it covers needs no drawing
};

class PictureBook {
public:
    explicit PictureBook(SDL_Renderer* renderer) : renderer_(renderer) {}

    // The picture for a sprite name. An unknown name draws as "square" and is logged once, so a
    // typo in the scene shows up as a plain box and a log line, not as nothing.
    const Picture& Get(std::string_view name);

private:
    const Picture* Make(std::string_view name);

    SDL_Renderer* renderer_;
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::set<std::string, std::less<>> reportedUnknown_;
};

} // namespace hailstone
