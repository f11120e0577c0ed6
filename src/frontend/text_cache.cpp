#include "frontend/text_cache.hpp"

#include <algorithm>
#include <cmath>

namespace hailstone {

namespace {

// A text unused for this many frames is dropped; a block's old hit-point labels go this way.
constexpr std::uint64_t kKeepFrames = 90;
constexpr int kSmallestSize = 6;
constexpr int kLargestSize = 400;

} // namespace

int TextCache::LadderSize(float pixelSize) {
    // Steps of about 8 %: scaling down by at most that keeps the text crisp.
    float size = kSmallestSize;
    while (size < pixelSize && size < kLargestSize) {
        size = std::max(size + 1.0f, std::round(size * 1.08f));
    }
    return static_cast<int>(std::min<float>(size, kLargestSize));
}

const TextImage& TextCache::Get(std::string_view text, float pixelSize, LineAlignment alignment,
                                int wrapWidth, bool bold) {
    const int size = LadderSize(pixelSize);
    // Wrapping is measured at the ladder size, so the wrap width scales with it.
    const int wrap =
        wrapWidth > 0 ? static_cast<int>(std::lround(wrapWidth * size / std::max(pixelSize, 1.0f)))
                      : 0;
    Key key{std::string(text), size, static_cast<int>(alignment), wrap, bold};
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        ++misses_;
        Entry entry;
        entry.image.pixelSize = size;
        if (SurfacePtr surface = fonts_->Render(text, size, bold, alignment, wrap)) {
            entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
                entry.image = {entry.texture.get(), surface->w, surface->h, size};
            }
        }
        found = entries_.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.lastUsed = frame_;
    return found->second.image;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % 30 != 0) {
        return;
    }
    std::erase_if(entries_, [this](const auto& entry) {
        return frame_ - entry.second.lastUsed > kKeepFrames;
    });
}

} // namespace hailstone
