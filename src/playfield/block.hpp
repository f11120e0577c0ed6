// A numbered block of the play field: it loses hit points to balls, laser beams and taps, credits
// the damage as money, and is destroyed with an explosion at zero hit points or less. A block
// that reaches the bottom zone costs level progress instead.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/contact.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/vec2.hpp"
#include "engine/graphics/sprite_renderer.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene.hpp"
#include "foundation/decimal.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace hailstone {

class Ball;
class GameManager;
enum class BlockHit;

class Block : public Component {
public:
    // Set by the wave director right after the block is cloned; can fall below zero in the hit
    // that destroys the block.
    Decimal hp;
    Decimal maxHp; // copied from hp before the first frame; the colouring step's reference

    Ref<WorldText> hpText; // the first world text in the block or below it

    // The tint at zero hit points; the block's own sprite colour at start is the tint at full
    // hit points.
    Color fadeColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<GameManager> gm;
    Ref<SpriteRenderer> sr; // the block's own sprite, tinted by the colouring step
    Ref<RigidBody> rb;      // the block's own body, if any; no behaviour uses it

    // Scene settings: the number's font size below 10, below 100, and from 100 up.
    int32_t font1 = 0;
    int32_t font2 = 0;
    int32_t font3 = 0;
    bool coloring = true;   // tint by the fraction of hit points left
    Ref<SpriteRenderer> sp; // follows the main sprite's tint at reduced opacity
    Vec2 baseScale;         // the local scale the hit pulse starts from and returns to
    // Index into the wave director's explosionPrefab; out of range (at either end) means no
    // effect.
    int32_t ParticleNum = 0;
    // Scene setting: a short flash cloned onto the block at each tap, so a tap reads as a hit.
    Scene::Template tapFlash;

    void OnStart() override;
    void OnCollisionBegin(const Contact& contact) override;
    void OnTriggerBegin(const Contact& contact) override;
    void OnPointerDown() override;
    void OnPointerExit() override;
    void OnRemoved() override;

    // The three kinds of hit; the engine callbacks dispatch to them.
    void HitByBallOf(const Ball& ball);
    void HitByLaser();
    void TouchBottom();
    void Tap();

    // The common end of every hit: destruction test, number, colouring and the hit pulse.
    void HitByBall(float scaleDif);
    // Explosion effect and removal; pays and counts nothing.
    void DestroyBlock();
    void SetFontSize();
    static Decimal DMin(const Decimal& d1, const Decimal& d2);

    Routine Scale(float scaleDif);
    Routine ScaleBack(float scaleDif);

    // The opacity of the secondary sprite after colouring: 80 / 255.
    static constexpr float kSecondaryAlpha = 80.0f / 255.0f;
    static constexpr float kHitPulse = 0.05f;
    static constexpr float kPulseRate = 17.0f; // each half of the pulse lasts 1/17 s

private:
    // HitByBall, and the run's record of which kind of hit destroyed the block.
    // `hpBefore`: the hit points before the hit, for the damage it dealt.
    void FinishHit(BlockHit hit, const Decimal& hpBefore);
    // One half of the hit pulse: the local scale blends from `from` to `to`, one step a frame,
    // until the weight reaches 1; then the other half starts with `scaleBackBy`, if given.
    Routine PulseHalf(Vec2 from, Vec2 to, std::optional<float> scaleBackBy);
};

} // namespace hailstone
