// The two ways the scene puts a sprite on the field: on an object it has, or on a new child.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

#include <string>
#include <string_view>

namespace hailstone {

class GameObject;
class Scene;
class SpriteRenderer;

// A sprite of `shape` on `object`, tinted `color`, drawn at `sortingOrder`, `size` world units
// before the object's scale.
SpriteRenderer& AddSprite(GameObject& object, std::string_view shape, Color color, int sortingOrder,
                          Vec2 size = {1.0f, 1.0f});

// A new object under `parent` carrying such a sprite.
GameObject& MakeSprite(Scene& scene, const std::string& name, Ref<GameObject> parent,
                       std::string_view shape, Vec2 size, Color color, int sortingOrder);

} // namespace hailstone
