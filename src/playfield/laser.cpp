#include "playfield/laser.hpp"

#include "engine/scene.hpp"
#include "foundation/tags.hpp"
#include "playfield/game_manager.hpp"

#include <algorithm>

namespace hailstone {

namespace {

void ShowFace(SpriteRenderer* face, const std::vector<std::string>& faces, std::size_t index) {
    if (face != nullptr && index < faces.size()) {
        face->sprite = faces[index];
    }
}

} // namespace

void Laser::OnCreateSetting(bool _isVertical) {
    isVertical = _isVertical;
    if (isVertical) {
        ShowFace(sp1.Get(), BoomImage, 1);
        if (auto* effect = Fxrot.Get()) {
            effect->SetRotation(90.0f);
        }
    } else {
        ShowFace(sp1.Get(), BoomImage, 0);
    }
}

void Laser::OnStart() {
    audios = Object().GetComponentRef<AudioSource>();
    gm = GameManager::_instance;
    ShowFace(sp1.Get(), BoomImage, isVertical ? 1 : 0);
}

void Laser::OnFrame() {
    // Worked out and not kept: the wave group moves at every step, and a position kept below it
    // would make each of those moves reach every block of the group again.
    const Vec2 p = Object().PositionUnkept();
    const float L = lineLength;
    // The last shrink step can leave the length below zero for a frame; the drawn line shows it,
    // but a collider of negative length would be as long as a positive one and reach the
    // neighbours a second time in the same sweep, so the beam collider stays closed.
    const float stretch = std::max(L, 0.0f) * kColliderStretch;
    Vec2 from{p.x - L, p.y};
    Vec2 to{p.x + L, p.y};
    Vec2 beamScale{stretch, 1.0f};
    if (isVertical) {
        from = Vec2{p.x, p.y - L};
        to = Vec2{p.x, p.y + L};
        beamScale = Vec2{1.0f, stretch};
    }
    if (auto* line = lineRenderer.Get()) {
        line->SetPosition(0, from);
        line->SetPosition(1, to);
    }
    if (auto* beam = collider.Get()) {
        beam->SetLocalScale(beamScale);
    }
}

void Laser::OnTriggerBegin(const Contact& contact) {
    const GameObject* other = contact.other.Get();
    if (other == nullptr || other->tag != tags::kBall || inUsage) {
        return;
    }
    StartRoutine(LaserUp());
    if (auto* burst = particle.Get()) {
        burst->Play();
    }
    // No sound check of its own: the global audio pause silences it when sound is off.
    if (auto* sound = audios.Get()) {
        sound->Play();
    }
}

Routine Laser::LaserUp() {
    inUsage = true;
    float t = 0.0f;
    do {
        t = t + kBeamSpeed * GetScene().time.deltaTime;
        lineLength = t;
        co_await WaitNextFrame{};
    } while (t <= kPeakLength);
    while (t > 0.0f) {
        t = t - kBeamSpeed * GetScene().time.deltaTime;
        lineLength = t;
        co_await WaitNextFrame{};
    }
    lineLength = 0.0f;
    inUsage = false;
}

} // namespace hailstone
