/*
 * Draws a fresh index at each enabling; with an empty list or no UiImage here, the picture stays
 * as it is.
 */
#include "shell/random_sprite.hpp"

#include "engine/scene.hpp"
#include "engine/ui/ui_image.hpp"

namespace hailstone {

void RandomSprite::OnEnable() {
    const int i = GetScene().random.Range(0, static_cast<int>(sprites.size()));
    auto* image = Object().GetComponent<UiImage>();
    if (image != nullptr && !sprites.empty()) {
        image->sprite = sprites[static_cast<std::size_t>(i)];
    }
}

} // namespace hailstone
