/*
 * Converts between pixels and world points through the offset from the screen's centre as a
 * fraction of its size; the two conversions are inverses and must change together.
 */
#include "engine/graphics/camera.hpp"

namespace hailstone {

void Camera::SetScreenSize(Vec2 pixels) {
    // A minimised window reports zero; keep the last sensible shape.
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) {
        // Keeping the old size also keeps ScreenToWorld from dividing by zero.
        return;
    }
    screenSize_ = pixels;
    aspect = pixels.x / pixels.y;
}

Vec2 Camera::ScreenToWorld(Vec2 pixels) const {
    const Vec2 fraction{pixels.x / screenSize_.x - 0.5f, pixels.y / screenSize_.y - 0.5f};
    return position + Vec2{fraction.x * 2.0f * HalfWidth(), fraction.y * 2.0f * size};
}

Vec2 Camera::WorldToScreen(Vec2 world) const {
    const Vec2 offset = world - position;
    return {(offset.x / (2.0f * HalfWidth()) + 0.5f) * screenSize_.x,
            (offset.y / (2.0f * size) + 0.5f) * screenSize_.y};
}

} // namespace hailstone
