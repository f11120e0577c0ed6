/*
 * Puts a coloured shape on an object; MakeSprite creates the child first and then hands it to
 * AddSprite, so the renderer's fields are set in one place.
 */
#include "scene/sprite_builders.hpp"

#include "engine/graphics/sprite_renderer.hpp"
#include "engine/scene.hpp"

namespace hailstone {

SpriteRenderer& AddSprite(GameObject& object, std::string_view shape, Color color, int sortingOrder,
                          Vec2 size) {
    auto& sprite = object.AddComponent<SpriteRenderer>();
    sprite.sprite = shape;
    sprite.color = color;
    sprite.sortingOrder = sortingOrder;
    sprite.size = size;
    return sprite;
}

GameObject& MakeSprite(Scene& scene, const std::string& name, Ref<GameObject> parent,
                       std::string_view shape, Vec2 size, Color color, int sortingOrder) {
    // The parent reference comes in by value, so it can be moved on.
    GameObject& object = scene.CreateObject(name, std::move(parent));
    AddSprite(object, shape, color, sortingOrder, size);
    return object;
}

} // namespace hailstone
