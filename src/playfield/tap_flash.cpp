/*
 * Schedules the object's removal once at the start, then derives both scale and alpha from the
 * elapsed fraction of `lifetime`.
 */
#include "playfield/tap_flash.hpp"

#include "engine/core/game_object.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/scene.hpp"

#include <algorithm>

namespace hailstone {

void TapFlash::OnStart() {
    GetScene().Remove(Object(), lifetime);
}

void TapFlash::OnFrame() {
    age_ += GetScene().time.deltaTime;
    const float t = std::clamp(age_ / lifetime, 0.0f, 1.0f);
    const float scale = 1.0f + growth * t;
    Object().SetLocalScale({scale, scale});
    Object().ForEachComponentInChildren<SpriteRenderer>([&](SpriteRenderer& sprite) {
        // Negative means not taken yet: the first sprite visited sets the starting alpha for all
        // of them.
        if (startAlpha_ < 0.0f) {
            startAlpha_ = sprite.color.a;
        }
        sprite.color.a = startAlpha_ * (1.0f - t);
    });
}

} // namespace hailstone
