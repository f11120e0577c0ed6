// One pooled shot of the cannon: it flies at constant speed without gravity, bends flat bounces
// downwards, and goes back to the pool when it falls into the bottom zone.
#pragma once

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/contact.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/physics/rigid_body.hpp"
#include "foundation/decimal.hpp"

namespace hailstone {

class Ball : public Component {
public:
    float speed = 0.0f;    // scene setting; the motion rules use the wallet's ball speed instead
    Decimal damage;        // dealt per block hit; copied in at each shot
    Ref<GameObject> trail; // shown while recalled
    Ref<GameObject> trailBooster; // shown for a shot that leaves during a long income boost
    Ref<RigidBody> rb;
    Ref<AudioSource> music; // the block-hit sound

    void OnStart() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCollisionBegin(const Contact& contact) override;
    void OnTriggerBegin(const Contact& contact) override;

    // Back to the ordinary flight state: trails hidden, solid collider, no gravity.
    void ResetBall();
};

} // namespace hailstone
