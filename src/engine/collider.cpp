#include "engine/collider.hpp"

#include "engine/physics_world.hpp"
#include "engine/scene.hpp"

namespace hailstone {

Collider::~Collider() {
    if (world_ != nullptr) {
        world_->ColliderDisabled(*this);
    }
}

void Collider::OnEnable() {
    GetScene().physics.ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (world_ != nullptr) {
        world_->ColliderDisabled(*this);
    }
}

} // namespace hailstone
