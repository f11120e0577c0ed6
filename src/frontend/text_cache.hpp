// Rendered texts as textures, kept while they are drawn: re-rendering every label every frame is
// what a text-heavy frame would otherwise spend its time on.
#pragma once

#include "engine/core/vec2.hpp"
#include "frontend/font_set.hpp"
#include "frontend/sdl_handles.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace hailstone {

struct TextImage {
    SDL_Texture* texture = nullptr; // null for an empty text
    int width = 0;
    int height = 0;
    int pixelSize = 0; // the size it was rendered at
};

// How much a text of `text` pixels is drawn smaller to fit a box of `box` pixels: a word wider
// than its box (a long amount of money) rather than spilling out, and a text taller than its box
// by more than a little. 1 when it fits.
float FitToBox(Vec2 text, Vec2 box);

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, FontSet& fonts) : renderer_(renderer), fonts_(&fonts) {}

    // The text rendered at a size from a fixed ladder at or above `pixelSize`, so a text that
    // grows and shrinks in an animation is not rendered anew at every step; the caller scales the
    // image by pixelSize / image.pixelSize.
    const TextImage& Get(std::string_view text, float pixelSize, LineAlignment alignment,
                         int wrapWidth, bool bold = true);

    // Drops the texts not drawn for a while. Call once per frame.
    void EndFrame();

    std::size_t Size() const { return entries_.size(); }
    // Texts rendered anew since the cache was made.
    std::size_t Misses() const { return misses_; }

    // The ladder step used for a wanted size.
    static int LadderSize(float pixelSize);
    // The wrap width a text wanted at `pixelSize` and wrapped at `wrapWidth` is rendered with at
    // its ladder size.
    static int LadderWrap(int wrapWidth, float pixelSize);

private:
    // text, size, alignment, wrap width, weight
    using Key = std::tuple<std::string, int, int, int, bool>;
    struct Entry {
        TexturePtr texture;
        TextImage image;
        std::uint64_t lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    std::map<Key, Entry, std::less<>> entries_;
    std::uint64_t frame_ = 0;
    std::size_t misses_ = 0;
};

} // namespace hailstone
