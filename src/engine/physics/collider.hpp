// Collision shapes. Their size follows the object's world scale; a collider on an object without
// a body of its own belongs to the nearest ancestor's body.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"

#include <cstdint>

namespace hailstone {

class PhysicsWorld;

// A collider takes part in physics while it is enabled on an active object. Its shape is placed
// by its object's world transform (scale included) and is brought up to date at each physics
// step, so a shape may change size every frame (a growing laser beam). It rides on the body of the
// nearest RigidBody on its object or an ancestor; with none anywhere it gets a static body of its
// own. A collider whose shape has no extent (a zero scale) touches nothing until it grows.
//
// The shape and the filter change through setters and take effect at the next physics step: a
// setter that changes a value tells the world, which otherwise leaves the collider alone while
// nothing on its way up to its body moves. The surface values (density, friction, restitution)
// are plain fields, as they are read only when the collider's shape is made, that is when it is
// enabled or changes body.
class Collider : public Component {
public:
    ~Collider() override;

    // Centre of the shape in the object's local space.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // Surface. Box2D mixes two surfaces with the larger restitution and the geometric mean of
    // the frictions: a ball with restitution 1 and friction 0 keeps its speed off anything.
    float density = 1.0f;
    float friction = 0.4f;
    float restitution = 0.0f;

    // Filtering: two colliders meet (collide or report a trigger overlap) when each one's
    // category has a bit in the other's mask.
    std::uint16_t Category() const { return category_; }
    std::uint16_t Mask() const { return mask_; }
    void SetFilter(std::uint16_t category, std::uint16_t mask);

    // A trigger only reports overlaps and blocks nothing; it may change at run time (a recalled
    // ball turns into one). A switch starts its overlaps afresh.
    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Writes `value` to `field` and, when that changes it, tells the world (when registered).
    template <class T>
    void Change(T& field, T value) {
        if (value != field) {
            field = value;
            Changed();
        }
    }
    void Changed();

private:
    friend class PhysicsWorld;

    Vec2 offset_;
    std::uint16_t category_ = 0x0001;
    std::uint16_t mask_ = 0xFFFF;
    bool trigger_ = false;
    PhysicsWorld* world_ = nullptr; // set while registered; the world outlives every component
    std::uint64_t handle_ = 0;      // the world's record of this collider; 0: none
};

class BoxCollider : public Collider {
public:
    // Full width and height in local units.
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);

private:
    Vec2 size_{1.0f, 1.0f};
};

class CircleCollider : public Collider {
public:
    // In local units; the larger of the two world scale factors scales it.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

private:
    float radius_ = 0.5f;
};

} // namespace hailstone
