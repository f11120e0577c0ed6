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

int TextCache::LadderWrap(int wrapWidth, float pixelSize) {
    if (wrapWidth <= 0) {
        return 0;
    }
    // Wrapping is measured at the ladder size, so the wrap width scales with it.
    return static_cast<int>(
        std::lround(wrapWidth * LadderSize(pixelSize) / std::max(pixelSize, 1.0f)));
}

float FitToBox(Vec2 text, Vec2 box) {
    if (text.x <= 0 || text.y <= 0) {
        return 1.0f;
    }
    const float fit = std::min({1.0f, box.x / text.x, box.y * 1.25f / text.y});
    return fit < 0.98f ? fit : 1.0f;
}

const TextImage& TextCache::Get(std::string_view text, float pixelSize, LineAlignment alignment,
                                int wrapWidth, bool bold) {
    const int size = LadderSize(pixelSize);
    const int wrap = LadderWrap(wrapWidth, pixelSize);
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
