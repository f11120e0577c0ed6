// A colour with straight alpha, each channel from 0 to 1.
#pragma once

#include <algorithm>
#include <cmath>

namespace hailstone {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// `top` drawn over the opaque `below` with its alpha, blended per channel as the renderer does.
constexpr Color Over(Color top, Color below) {
    const auto mix = [&](float up, float down) { return up * top.a + down * (1.0f - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1.0f};
}

// How light a colour looks, 0 (black) to 1 (white): the relative luminance of the accessibility
// guidelines, from the sRGB channels.
inline float RelativeLuminance(Color color) {
    const auto linear = [](float channel) {
        const float c = std::clamp(channel, 0.0f, 1.0f);
        return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(color.r) + 0.7152f * linear(color.g) + 0.0722f * linear(color.b);
}

// The contrast ratio of two opaque colours, 1 (the same) to 21 (black and white); 3 is the least
// for large text and for shapes a player must make out.
inline float ContrastRatio(Color first, Color second) {
    const float a = RelativeLuminance(first);
    const float b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

} // namespace hailstone
