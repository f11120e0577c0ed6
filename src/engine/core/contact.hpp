// What a component learns about a collision or trigger contact that began.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/vec2.hpp"

namespace hailstone {

class GameObject;

struct Contact {
    // The object on the other side; may be gone by the time a later callback looks at it.
    Ref<GameObject> other;
    // Points from the other object towards this one.
    Vec2 normal;
    // A world point of the contact (the first manifold point; zero for a trigger).
    Vec2 point;
};

} // namespace hailstone
