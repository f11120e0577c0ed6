// A physics body: it moves its object (dynamic), follows it (kinematic) or stays (static).
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"

#include <cstdint>

namespace hailstone {

class PhysicsWorld;

enum class BodyType { Static, Kinematic, Dynamic };

// The body exists while the component is enabled on an active object; deactivating the object
// disables it (it keeps its colliders and collides with nothing), removing it destroys it.
// Colliders on the object and on descendants without a body of their own ride on it: one
// kinematic body on a wave group carries the colliders of all its blocks, which is much cheaper
// to step than a body per block.
//
// Placement: code moves the object, never the body. A dynamic body is placed where code put its
// object, then moves it; a kinematic body follows its object smoothly (see PhysicsWorld); a static
// body is placed where its object is at each step.
class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    // Both may change at any time; they take effect at the next physics step.
    BodyType type = BodyType::Dynamic;
    // 0: no gravity (the balls in flight); 1: the world's gravity (a recalled ball).
    float gravityScale = 1.0f;

    // The velocity in world units per second. For a dynamic body it is the body's current one
    // (after the last step, and after any contact resolved in it); setting it takes effect at
    // once. For a kinematic body it is a velocity of its own, added to the motion that follows
    // its object. A static body never moves.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    Vec2 velocity_;                 // kept while there is no Box2D body, and for kinematic bodies
    PhysicsWorld* world_ = nullptr; // set while registered; the world outlives every component
    std::uint64_t handle_ = 0;      // the world's record of this body; 0: none
};

} // namespace hailstone
