/*
 * Tells the physics world about collision shapes: enabling a collider announces it to its scene's
 * world, and each setter passes a real change on through Changed(). A setter given the value
 * already held tells the world nothing.
 */
#include "engine/collider.hpp"

#include "engine/physics_world.hpp"
#include "engine/scene.hpp"

namespace hailstone {

// By now the derived part, such as a box's size, is already destroyed, so the world may use only
// what Collider itself holds.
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
    if (offset != offset_) {
        offset_ = offset;
        Changed();
    }
}

void Collider::SetFilter(std::uint16_t category, std::uint16_t mask) {
    if (category != category_ || mask != mask_) {
        category_ = category;
        mask_ = mask;
        Changed();
    }
}

void Collider::SetTrigger(bool trigger) {
    if (trigger != trigger_) {
        trigger_ = trigger;
        Changed();
    }
}

void Collider::Changed() {
    if (world_ != nullptr) {
        world_->ColliderChanged(*this);
    }
}

void BoxCollider::SetSize(Vec2 size) {
    if (size != size_) {
        size_ = size;
        Changed();
    }
}

void CircleCollider::SetRadius(float radius) {
    if (radius != radius_) {
        radius_ = radius;
        Changed();
    }
}

} // namespace hailstone
