// Collision shapes. Their size follows the object's world scale; a collider on an object without
// a body of its own belongs to the nearest ancestor's body.
#pragma once

#include "engine/component.hpp"
#include "engine/vec2.hpp"

namespace hailstone {

class Collider : public Component {
public:
    // Centre of the shape in the object's local space.
    Vec2 offset;

    // A trigger only reports overlaps and blocks nothing; it may change at run time.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger) { trigger_ = trigger; }

private:
    bool trigger_ = false;
};

class BoxCollider : public Collider {
public:
    // Full width and height in local units.
    Vec2 size{1.0f, 1.0f};
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;
};

} // namespace hailstone
