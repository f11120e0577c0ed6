#include "shell/rand_block.hpp"

#include "engine/graphics/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "playfield/block.hpp"

namespace hailstone {

void RandBlock::OnStart() {
    const int i = GetScene().random.Range(0, static_cast<int>(imageArray.size()));
    if (imageArray.empty()) {
        return; // a scene error; the block keeps the face it was given
    }
    if (auto* sprite = Object().GetComponent<SpriteRenderer>()) {
        sprite->sprite = imageArray[static_cast<std::size_t>(i)];
    }
    if (auto* block = Object().GetComponentInParent<Block>()) {
        block->ParticleNum = i;
    }
}

} // namespace hailstone
