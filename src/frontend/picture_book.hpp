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
    // Where the picture lies in its texture, in texels: all of it (0, 0 and the picture's own
    // size), or its cell of a texture that many pictures share.
    int left = 0;
    int top = 0;
    int textureWidth = 0;
    int textureHeight = 0;

    bool Shared() const { return textureWidth != width || textureHeight != height; }
    // The texture coordinate of the point (u, v) of the picture, both in [0, 1] from its top left.
    SDL_FPoint TexturePoint(float u, float v) const;
};

class PictureBook {
public:
    // `shareOneTexture`: the small pictures (shapes, icons) go into cells of one texture, so
    // that a renderer draws runs of them (a ball, its trail, the blocks) in one call; each call
    // costs a browser's WebGL far more than a desktop's OpenGL. Otherwise each its own.
    explicit PictureBook(SDL_Renderer* renderer, bool shareOneTexture = false)
        : renderer_(renderer), shareOneTexture_(shareOneTexture) {}

    // The picture for a sprite name. An unknown name draws as "square" and is logged once, so a
    // typo in the scene shows up as a plain box and a log line, not as nothing.
    const Picture& Get(std::string_view name);

private:
    const Picture* Make(std::string_view name);
    // Puts `surface` into the next free cell of the shared texture; false when it does not fit.
    bool PlaceShared(const SDL_Surface& surface, Picture& picture);

    SDL_Renderer* renderer_;
    bool shareOneTexture_;
    TexturePtr shared_;
    int sharedCells_ = 0; // cells taken, row by row
    std::map<std::string, TexturePtr, std::less<>> textures_;
    std::map<std::string, Picture, std::less<>> pictures_;
    std::set<std::string, std::less<>> reportedUnknown_;
};

} // namespace hailstone
