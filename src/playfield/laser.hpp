// A laser block: when a ball touches it, a beam grows along its row (or its column, for a
// vertical laser) and shrinks back; every block the growing beam reaches takes a laser hit.
#pragma once

#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/contact.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/graphics/line_renderer.hpp"
#include "engine/graphics/particle_effect.hpp"
#include "engine/graphics/sprite_renderer.hpp"

#include <string>
#include <vector>

namespace hailstone {

class GameManager;

class Laser : public Component {
public:
    Ref<GameManager> gm;
    // The block faces: element 0 for a horizontal laser, element 1 for a vertical one.
    std::vector<std::string> BoomImage;
    Ref<SpriteRenderer> sp1;
    Ref<LineRenderer> lineRenderer; // the beam, drawn in world coordinates
    float lineLength = 0.0f;        // the beam's current half-length
    // The beam's trigger collider, a child tagged "Merge"; its length along the beam follows
    // lineLength.
    Ref<GameObject> collider;
    bool inUsage = false; // a sweep is running; ball contacts are ignored meanwhile
    bool isVertical = false;
    Ref<GameObject> Fxrot; // the beam effect, turned for a vertical laser
    Ref<ParticleEffect> particle;
    Ref<AudioSource> audios;

    // Called by the wave director right after cloning, with true for a vertical laser.
    void OnCreateSetting(bool _isVertical);

    void OnStart() override;
    void OnFrame() override;
    void OnTriggerBegin(const Contact& contact) override;

    Routine LaserUp();

    static constexpr float kBeamSpeed = 80.0f; // world units per second, out and back
    static constexpr float kPeakLength = 7.0f; // growing ends at the first length above this
    static constexpr float kColliderStretch = 40.0f;
};

} // namespace hailstone
