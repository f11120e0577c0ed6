/*
 * Turns picture names into SDL textures when they are first asked for and keeps them as long as
 * the book lives. Get looks in pictures_; on a miss Make generates the pixels and either copies
 * them into a cell of the shared texture or gives them a texture of their own. A Picture holds a
 * plain pointer to a texture that shared_ or textures_ owns, so it must not be used after the book
 * is gone, and the renderer must outlive the book.
 */
#include "frontend/picture_book.hpp"

#include "engine/core/log.hpp"
#include "engine/graphics/shape_names.hpp"

#include <algorithm>

namespace hailstone {

namespace {

bool EveryPixelOpaque(const SDL_Surface& surface) {
    // Generated pictures are 32-bit; any other layout is simply not taken for opaque.
    if (surface.format->BytesPerPixel != 4 || surface.format->Amask == 0) {
        // Four bytes without an alpha mask hold no transparency, so the answer is true; other
        // pixel sizes give false.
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

// The shared texture: cells of the largest small picture with a border of its edge pixels all
// round, so that smooth sampling at a picture's edge reads that edge, as at a texture's own edge.
constexpr int kLargestShared = 128;
constexpr int kBorder = 2;
constexpr int kCell = kLargestShared + 2 * kBorder;
constexpr int kSharedWidth = 1024;
constexpr int kSharedHeight = 1024;
// 1024 / 132 is 7, so there are 7 rows of 7, 49 cells; the last 100 texels at the right and bottom
// stay unused.
constexpr int kCellsAcross = kSharedWidth / kCell;
constexpr int kSharedCells = kCellsAcross * (kSharedHeight / kCell);

// `surface` (32-bit) with its edge pixels repeated `kBorder` times outwards.
SurfacePtr WithRepeatedEdges(const SDL_Surface& surface) {
    SurfacePtr out = MakeRgbaSurface(surface.w + 2 * kBorder, surface.h + 2 * kBorder);
    if (!out) {
        return nullptr;
    }
    for (int y = 0; y < out->h; ++y) {
        // Clamping does the repeating: for a picture 128 high, rows 0 to 2 read its row 0 and rows
        // 129 to 131 its row 127.
        const int fromY = std::clamp(y - kBorder, 0, surface.h - 1);
        const auto* from = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface.pixels) + fromY * surface.pitch);
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < out->w; ++x) {
            to[x] = from[std::clamp(x - kBorder, 0, surface.w - 1)];
        }
    }
    return out;
}

void SetSmoothBlending(SDL_Texture* texture) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Pictures are scaled to every size; smooth sampling keeps the edges soft.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
}

} // namespace

SDL_FPoint Picture::TexturePoint(float u, float v) const {
    if (!Shared()) {
        return {u, v};
    }
    // A 64 x 64 picture in the second cell has left = 134, so u = 0.5 gives (134 + 32) / 1024,
    // about 0.162.
    return {(static_cast<float>(left) + u * static_cast<float>(width)) /
                static_cast<float>(textureWidth),
            (static_cast<float>(top) + v * static_cast<float>(height)) /
                static_cast<float>(textureHeight)};
}

bool PictureBook::PlaceShared(const SDL_Surface& surface, Picture& picture) {
    // The pixels are copied unconverted, so they must already have the shared texture's format. A
    // refusal is no error: Make then gives the picture its own texture.
    if (surface.w > kLargestShared || surface.h > kLargestShared || surface.format == nullptr ||
        surface.format->format != SDL_PIXELFORMAT_RGBA32 || sharedCells_ >= kSharedCells) {
        return false;
    }
    if (!shared_) {
        shared_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                        kSharedWidth, kSharedHeight));
        if (!shared_) {
            // Sharing stays off from here on, so later pictures do not try again.
            shareOneTexture_ = false;
            return false;
        }
        SetSmoothBlending(shared_.get());
    }
    const SurfacePtr bordered = WithRepeatedEdges(surface);
    // Counting from 0, cell 8 has column 8 % 7 = 1 and row 8 / 7 = 1, so it starts at (132, 132).
    const SDL_Rect cell{(sharedCells_ % kCellsAcross) * kCell,
                        (sharedCells_ / kCellsAcross) * kCell, bordered ? bordered->w : 0,
                        bordered ? bordered->h : 0};
    if (!bordered ||
        SDL_UpdateTexture(shared_.get(), &cell, bordered->pixels, bordered->pitch) != 0) {
        return false;
    }
    // Counted only after the copy worked, so a failed cell is offered to the next picture.
    // `picture` is unchanged up to here, because Make goes on with it after a refusal.
    ++sharedCells_;
    picture.texture = shared_.get();
    picture.left = cell.x + kBorder;
    picture.top = cell.y + kBorder;
    picture.textureWidth = kSharedWidth;
    picture.textureHeight = kSharedHeight;
    return true;
}

const Picture* PictureBook::Make(std::string_view name) {
    std::optional<GeneratedPicture> generated = GeneratePicture(name);
    if (!generated || !generated->surface) {
        return nullptr;
    }
    const SDL_Surface& surface = *generated->surface;
    Picture picture{nullptr, surface.w, surface.h, generated->corner, EveryPixelOpaque(surface)};
    picture.textureWidth = surface.w;
    picture.textureHeight = surface.h;
    if (!shareOneTexture_ || !PlaceShared(surface, picture)) {
        TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, generated->surface.get()));
        if (!texture) {
            Log::Error("cannot make a texture for picture " + std::string(name) + ": " +
                       SDL_GetError());
            return nullptr;
        }
        SetSmoothBlending(texture.get());
        picture.texture = texture.get();
        textures_.emplace(std::string(name), std::move(texture));
    }
    // Map entries do not move when others are added, so the references Get hands out stay valid.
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
    // Without this stop, a square that cannot be made would ask for itself without end. Its
    // failure is not kept in pictures_, so each Get tries again, and reportedUnknown_ holds the
    // message above to one line.
    if (name == shapes::kSquare) {
        static const Picture nothing;
        return nothing;
    }
    // Remembered under the unknown name, so the next frame does not try to make it again.
    const Picture square = Get(shapes::kSquare);
    return pictures_.emplace(std::string(name), square).first->second;
}

} // namespace hailstone
