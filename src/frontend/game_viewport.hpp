// Where in a window the game is drawn: the game is played in portrait, so a window wider than
// 9:16 (a landscape window, a desktop) shows it whole in the middle, bars at its sides.
#pragma once

#include "engine/core/vec2.hpp"

namespace hailstone {

struct GameViewport {
    Vec2 origin; // pixels from the window's top-left corner
    Vec2 size;   // pixels

    // The game's part of a window of `window` pixels.
    static GameViewport For(Vec2 window);
    // A window point in the game's pixels (origin top-left, like the window's).
    Vec2 ToGame(Vec2 windowPoint) const { return windowPoint - origin; }
};

} // namespace hailstone
