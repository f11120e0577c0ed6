// A physics body: it moves its object (dynamic), follows it (kinematic) or stays (static).
#pragma once

#include "engine/component.hpp"
#include "engine/vec2.hpp"

namespace hailstone {

enum class BodyType { Static, Kinematic, Dynamic };

class RigidBody : public Component {
public:
    BodyType type = BodyType::Dynamic;
    // 0: no gravity (the balls in flight); 1: normal gravity.
    float gravityScale = 1.0f;

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }

private:
    Vec2 velocity_;
};

} // namespace hailstone
