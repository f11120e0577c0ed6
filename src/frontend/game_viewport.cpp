#include "frontend/game_viewport.hpp"

#include <cmath>

namespace hailstone {

namespace {

// The widest shape the game is laid out for; taller ones show more sky.
constexpr float kWidestAspect = 9.0f / 16.0f;

} // namespace

GameViewport GameViewport::For(Vec2 window) {
    if (window.x <= 0 || window.y <= 0 || window.x <= window.y * kWidestAspect) {
        return {{0, 0}, window};
    }
    const float width = std::round(window.y * kWidestAspect);
    return {{std::floor((window.x - width) / 2), 0}, {width, window.y}};
}

} // namespace hailstone
