/*
 * Passes velocity, enabling and destruction on to the physics world once the body is registered
 * there, and answers from its own field before that.
 */
#include "engine/physics/rigid_body.hpp"

#include "engine/physics/physics_world.hpp"
#include "engine/scene.hpp"

namespace hailstone {

RigidBody::~RigidBody() {
    if (world_ != nullptr) {
        world_->BodyDestroyed(*this);
    }
}

Vec2 RigidBody::Velocity() const {
    if (world_ == nullptr) {
        return type == BodyType::Static ? Vec2{} : velocity_;
    }
    return world_->BodyVelocity(*this);
}

void RigidBody::SetVelocity(Vec2 velocity) {
    if (world_ == nullptr) {
        velocity_ = velocity;
        return;
    }
    world_->SetBodyVelocity(*this, velocity);
}

void RigidBody::OnEnable() {
    // The world comes from the scene here, since world_ is still null at the first enabling.
    GetScene().physics.BodyEnabled(*this);
}

void RigidBody::OnDisable() {
    if (world_ != nullptr) {
        world_->BodyDisabled(*this);
    }
}

} // namespace hailstone
