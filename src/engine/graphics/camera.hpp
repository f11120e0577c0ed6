// The orthographic main camera: what part of the world the screen shows.
#pragma once

#include "engine/core/vec2.hpp"

namespace hailstone {

class Camera {
public:
    // Half the visible height in world units.
    float size = 5.0f;
    // Visible width over height; the scene sets it from the screen size at every frame start.
    float aspect = 9.0f / 16.0f;
    // The world point at the centre of the screen.
    Vec2 position;

    // The screen in pixels (origin bottom-left); the scene keeps it in step with the input.
    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screenSize_; }

    Vec2 ScreenToWorld(Vec2 pixels) const;
    Vec2 WorldToScreen(Vec2 world) const;
    // Half the visible width in world units.
    float HalfWidth() const { return size * aspect; }

private:
    Vec2 screenSize_{1080.0f, 1920.0f};
};

} // namespace hailstone
