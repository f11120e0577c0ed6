#include "frontend/generated_pictures.hpp"

#include "engine/graphics/shape_names.hpp"
#include "frontend/generated_icons.hpp"
#include "scene/art_names.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

namespace hailstone {

namespace {

constexpr int kShapeSize = 128;
constexpr int kBackgroundWidth = 360;
constexpr int kBackgroundHeight = 640;
// Sizes the style table from the name list, since the two are matched by index.
constexpr std::size_t kBackgroundCount = art::kBackgrounds.size();

struct Rgb {
    float r, g, b;
};

// Signed distance in pixels -> coverage, one pixel of smooth edge.
float Coverage(float distance) {
    // Negative distances are inside: -0.5 or less gives 1, the outline itself 0.5, and 0.5 or more
    // gives 0.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// The first term handles points beyond the straight sides or corners, the second gives depth
// inside. With halfSize 64 and radius 32, (64, 0) gives 0, exactly on the edge, and (64, 64) gives
// about 13.3. A radius equal to halfSize makes a circle.
float RoundedBoxDistance(float x, float y, float halfSize, float radius) {
    const float qx = std::abs(x) - (halfSize - radius);
    const float qy = std::abs(y) - (halfSize - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A white picture whose alpha is `alpha(x, y)` with x, y measured from the centre in pixels.
SurfacePtr WhiteShape(int size, const std::function<float(float, float)>& alpha) {
    SurfacePtr surface = MakeRgbaSurface(size, size);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const float centre = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by pitch, since a surface may pad them beyond four bytes a pixel.
        uint8_t* row = pixels + y * surface->pitch;
        for (int x = 0; x < size; ++x) {
            // Sampling at pixel centres runs from -63.5 to 63.5 for size 128, which keeps both
            // halves equal.
            const float a =
                alpha(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
            row[x * 4 + 0] = 255;
            row[x * 4 + 1] = 255;
            row[x * 4 + 2] = 255;
            // Clamping first keeps the rounded value within a byte, whatever the function returns;
            // 0.5 becomes 128.
            row[x * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return surface;
}

// The backgrounds are deep evening tones, a top and a bottom colour each and a faint pattern: dark
// enough that the white balls, the cannon, the guide and the texts over the field stand out at
// least 3:1 on every pixel.
struct BackgroundStyle {
    Rgb top;
    Rgb bottom;
    int pattern; // 0 stripes, 1 dots, 2 bubbles, 3 grid, 4 chevrons
};

constexpr std::array<BackgroundStyle, kBackgroundCount> kBackgroundStyles = {{
    {{0.12f, 0.22f, 0.44f}, {0.22f, 0.15f, 0.38f}, 0}, // night sky to violet
    {{0.05f, 0.30f, 0.32f}, {0.04f, 0.19f, 0.27f}, 1}, // sea green to deep teal
    {{0.36f, 0.14f, 0.30f}, {0.25f, 0.10f, 0.26f}, 2}, // plum to dark rose
    {{0.20f, 0.17f, 0.44f}, {0.10f, 0.10f, 0.30f}, 3}, // indigo to midnight
    {{0.38f, 0.20f, 0.12f}, {0.28f, 0.11f, 0.14f}, 4}, // ember to dusk
}};

// How much lighter the pattern makes a pixel, 0 to 1.
float PatternLight(int pattern, float x, float y) {
    switch (pattern) {
    case 0: { // soft diagonal stripes
        // Pixels with the same x + y share a band. The offset keeps fmod's result from going
        // negative and sets the phase: sums 32 to 57 are light, 58 to 95 plain, then it repeats.
        const float band = std::fmod(x + y + 4000.0f, 64.0f);
        return band < 26.0f ? 1.0f : 0.0f;
    }
    case 1: { // a grid of small dots
        // 4000 is a multiple of 40, so dx runs from -20 and dots are centred on 20, 60, 100 and so
        // on.
        const float dx = std::fmod(x + 4000.0f, 40.0f) - 20.0f;
        const float dy = std::fmod(y + 4000.0f, 40.0f) - 20.0f;
        return Coverage(std::hypot(dx, dy) - 4.0f);
    }
    case 2: { // large bubbles, placed by a fixed pattern rather than at random
        float light = 0;
        for (int i = 0; i < 9; ++i) {
            // Wrapping scatters the centres: bubble 4 lands at x = 428 - 360 = 68 and y = 674 -
            // 640 = 34, with radius 26.
            const float cx = std::fmod(97.0f * static_cast<float>(i) + 40.0f, kBackgroundWidth);
            const float cy = std::fmod(151.0f * static_cast<float>(i) + 70.0f, kBackgroundHeight);
            const float radius = 26.0f + 9.0f * static_cast<float>(i % 4);
            // Taking the maximum keeps overlapping bubbles from adding up beyond 1.
            light = std::max(light, Coverage(std::hypot(x - cx, y - cy) - radius));
        }
        return light;
    }
    case 3: { // thin grid lines
        const float gx = std::fmod(x + 4000.0f, 45.0f);
        const float gy = std::fmod(y + 4000.0f, 45.0f);
        return (gx < 2.0f || gy < 2.0f) ? 1.0f : 0.0f;
    }
    default: { // chevrons
        // The inner part shifts each column by 0 to 30 pixels and back over 60 columns, bending
        // level bands, 14 rows in every 48, into zigzags.
        const float v =
            std::fmod(y + std::abs(std::fmod(x + 4000.0f, 60.0f) - 30.0f) + 4000.0f, 48.0f);
        return v < 14.0f ? 1.0f : 0.0f;
    }
    }
}

SurfacePtr Background(const BackgroundStyle& style) {
    SurfacePtr surface = MakeRgbaSurface(kBackgroundWidth, kBackgroundHeight);
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int y = 0; y < kBackgroundHeight; ++y) {
        // Dividing by the height less one makes the last row exactly the bottom colour.
        const float t = static_cast<float>(y) / static_cast<float>(kBackgroundHeight - 1);
        const Rgb base{style.top.r + (style.bottom.r - style.top.r) * t,
                       style.top.g + (style.bottom.g - style.top.g) * t,
                       style.top.b + (style.bottom.b - style.top.b) * t};
        uint8_t* row = pixels + y * surface->pitch;
        for (int x = 0; x < kBackgroundWidth; ++x) {
            const float light =
                0.09f * PatternLight(style.pattern, static_cast<float>(x), static_cast<float>(y));
            const float channels[3] = {base.r, base.g, base.b};
            for (int c = 0; c < 3; ++c) {
                // Moves each channel at most 9% of its way to white, so it cannot pass 1 and
                // overflow the byte: 0.56 becomes about 0.60.
                const float value = channels[c] + (1.0f - channels[c]) * light;
                row[x * 4 + c] = static_cast<uint8_t>(std::lround(value * 255.0f));
            }
            row[x * 4 + 3] = 255;
        }
    }
    return surface;
}

} // namespace

std::vector<std::string> GeneratedPictureNames() {
    std::vector<std::string> names(shapes::kAll.begin(), shapes::kAll.end());
    names.insert(names.end(), art::kBackgrounds.begin(), art::kBackgrounds.end());
    for (std::string& icon : GeneratedIconNames()) {
        names.push_back(std::move(icon));
    }
    return names;
}

std::optional<GeneratedPicture> GeneratePicture(std::string_view name) {
    const float half = kShapeSize / 2.0f;
    if (name == shapes::kSquare) {
        // Uniformly opaque, so a tiny picture stretches to any size without loss.
        return GeneratedPicture{WhiteShape(8, [](float, float) { return 1.0f; }), 0};
    }
    if (name == shapes::kRounded) {
        // Corners of a quarter of the shorter side read as "tile" at every block size.
        const float radius = kShapeSize * 0.25f;
        return GeneratedPicture{
            WhiteShape(
                kShapeSize,
                [=](float x, float y) { return Coverage(RoundedBoxDistance(x, y, half, radius)); }),
            0.25f};
    }
    // With corners of half the side no middle is left, so a longer rectangle gets round ends and
    // straight sides.
    if (name == shapes::kPill) {
        return GeneratedPicture{
            WhiteShape(
                kShapeSize,
                [=](float x, float y) { return Coverage(RoundedBoxDistance(x, y, half, half)); }),
            0.5f};
    }
    if (name == shapes::kCircle) {
        return GeneratedPicture{
            WhiteShape(kShapeSize,
                       [=](float x, float y) { return Coverage(std::hypot(x, y) - half); }),
            0};
    }
    if (name == shapes::kRing) {
        // This is half the ring's thickness: the band is centred on radius 52.48 and reaches from
        // 40.96 to the picture's edge at 64.
        const float width = kShapeSize * 0.09f;
        return GeneratedPicture{WhiteShape(kShapeSize,
                                           [=](float x, float y) {
                                               const float r = std::hypot(x, y);
                                               return Coverage(std::abs(r - (half - width)) -
                                                               width);
                                           }),
                                0};
    }
    if (name == shapes::kGlow) {
        return GeneratedPicture{WhiteShape(kShapeSize,
                                           [=](float x, float y) {
                                               const float r = std::hypot(x, y) / half;
                                               // Without the clamp, squaring would light the
                                               // corners again, where r is above 1. Halfway out the
                                               // alpha is 0.25.
                                               const float fall = std::clamp(1.0f - r, 0.0f, 1.0f);
                                               return fall * fall;
                                           }),
                                0};
    }
    for (std::size_t i = 0; i < kBackgroundCount; ++i) {
        if (name == art::kBackgrounds[i]) {
            return GeneratedPicture{Background(kBackgroundStyles[i]), 0};
        }
    }
    return GenerateIcon(name);
}

} // namespace hailstone
