/*
 * Registers a collider with its scene's physics world when enabled, withdraws it when disabled or
 * destroyed, and reports changed values in between. While no world is set, the setters only store.
 */
#include "engine/physics/collider.hpp"

#include "engine/physics/physics_world.hpp"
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

void Collider::SetOffset(Vec2 offset) {
    Change(offset_, offset);
}

void Collider::SetFilter(std::uint16_t category, std::uint16_t mask) {
    // Both values are compared and stored before the one notification, so the world hears of a new
    // pair once.
    if (category != category_ || mask != mask_) {
        category_ = category;
        mask_ = mask;
        Changed();
    }
}

void Collider::SetTrigger(bool trigger) {
    Change(trigger_, trigger);
}

void Collider::Changed() {
    if (world_ != nullptr) {
        world_->ColliderChanged(*this);
    }
}

void BoxCollider::SetSize(Vec2 size) {
    Change(size_, size);
}

void CircleCollider::SetRadius(float radius) {
    Change(radius_, radius);
}

} // namespace hailstone
