// The three ways the scene places a widget in the reference canvas, and the canvas itself.
#pragma once

#include "engine/vec2.hpp"

#include <string>

namespace hailstone {

class GameObject;
class Scene;

// The interface root: a root object whose rectangle is the whole canvas.
GameObject& MakeCanvas(Scene& scene);

// A widget covering its whole parent.
GameObject& StretchedWidget(Scene& scene, const std::string& name, GameObject& parent);

// A widget pinned by its bottom-left corner at `min` (parent units) with `size`.
GameObject& CornerWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 min,
                         Vec2 size);

// A widget whose centre sits `position` away from the point `anchor` (fractions of the parent).
GameObject& AnchoredWidget(Scene& scene, const std::string& name, GameObject& parent, Vec2 anchor,
                           Vec2 position, Vec2 size);

} // namespace hailstone
