#include "shooter/ball.hpp"

#include "economy/statistics.hpp"
#include "engine/physics/collider.hpp"
#include "foundation/shared/game_manager.hpp"
#include "foundation/shared/sound_manager.hpp"
#include "foundation/shown.hpp"
#include "foundation/tags.hpp"
#include "shooter/player.hpp"

#include <cmath>

namespace hailstone {

namespace {

// Below this on both axes a ball has lost its pace and is dropped straight down.
constexpr float kStallSpeed = 4.5f;
// A bounce flatter than this vertical speed would shuttle between the side walls for ever.
constexpr float kFlatBounceSpeed = 1.0f;
constexpr float kFlatBounceBend = -2.0f;
// Only a long enough boost marks the shot with the boosted trail.
constexpr float kBoostedTrailSeconds = 5.0f;

} // namespace

void Ball::OnStart() {
    rb = Object().GetComponentRef<RigidBody>();
}

void Ball::OnEnable() {
    if (shared::GameManager::_instance->boostTime > kBoostedTrailSeconds) {
        SetShown(trailBooster, true);
    }
}

void Ball::OnFrame() {
    RigidBody& body = *rb;
    const Vec2 velocity = body.Velocity();
    if (std::fabs(velocity.y) < kStallSpeed && std::fabs(velocity.x) < kStallSpeed) {
        body.SetVelocity(Vec2{0.0f, -Statistics::_instance->ballSpeed});
    }
}

void Ball::OnCollisionBegin(const Contact& contact) {
    RigidBody& body = *rb;
    // The engine reports the contact after resolving it, so this is the outgoing velocity.
    const Vec2 velocity = body.Velocity();
    if (-kFlatBounceSpeed < velocity.y && velocity.y < kFlatBounceSpeed) {
        body.SetVelocity(Vec2{velocity.x, velocity.y + kFlatBounceBend});
    }
    const GameObject* other = contact.other.Get();
    if (other != nullptr && other->tag == tags::kBlock &&
        shared::SoundManager::_instance->hasSound) {
        if (auto* sound = music.Get()) {
            sound->Play();
        }
    }
}

void Ball::OnTriggerBegin(const Contact& contact) {
    const GameObject* other = contact.other.Get();
    if (other == nullptr || other->tag != tags::kBoundary) {
        return;
    }
    Object().SetActive(false);
    ResetBall();
    Player::_instance->ballsInGame -= 1;
}

void Ball::ResetBall() {
    SetShown(trail, false);
    SetShown(trailBooster, false);
    Object().GetComponentRef<CircleCollider>()->SetTrigger(false);
    rb->gravityScale = 0.0f;
}

} // namespace hailstone
