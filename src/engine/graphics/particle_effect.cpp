#include "engine/graphics/particle_effect.hpp"

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hailstone {

namespace {

// A fixed hash of (play, particle): deterministic spread without touching the scene's random.
float Jitter(std::uint32_t play, std::uint32_t index) {
    std::uint32_t h = play * 0x9e3779b1u ^ (index + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

} // namespace

void ParticleEffect::Play() {
    ++plays_;
    const Vec2 origin = Object().Position();
    const int emitted = std::max(count, 0);
    // Most effects play once on a fresh clone: one allocation for the burst, not one per doubling.
    if (particles_.capacity() == 0) {
        particles_.reserve(static_cast<std::size_t>(emitted));
    }
    for (int i = 0; i < emitted; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        const float angle = 2.0f * std::numbers::pi_v<float> *
                            (static_cast<float>(i) + Jitter(plays_, index)) /
                            static_cast<float>(emitted);
        const float pace = speed * (0.5f + Jitter(plays_, index + 1000u));
        particles_.push_back({.position = origin,
                              .velocity = Vec2{std::cos(angle), std::sin(angle)} * pace,
                              .age = 0.0f,
                              .lifetime = lifetime,
                              .size = size,
                              .color = color});
    }
    if (emitted > 0) {
        bursts_.push_back({.count = static_cast<std::size_t>(emitted),
                           .age = 0.0f,
                           .lifetime = lifetime,
                           .firstFrame = behind_.size()});
        ResumeFrameCalls();
    }
}

void ParticleEffect::Stop() {
    particles_.clear();
    bursts_.clear();
    behind_.clear();
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleEffect::OnFrame() {
    // Most effects in the scene have played out and wait for their removal: they leave the frame
    // walk until they play again.
    if (particles_.empty()) {
        PauseFrameCalls();
        return;
    }
    const float delta = GetScene().time.deltaTime;
    if (behind_.capacity() == 0) {
        // Enough for a burst's lifetime at most frame rates, so the list does not grow by doubling
        // in every fresh effect.
        behind_.reserve(kFramesReservedAtFirst);
    }
    behind_.push_back({delta, color.a});
    bool expired = false;
    for (Burst& burst : bursts_) {
        burst.age += delta;
        expired = expired || burst.age >= burst.lifetime;
    }
    if (expired) {
        Expire();
    }
    if (behind_.size() >= kMostFramesBehind) {
        CatchUp();
    }
}

const std::vector<Particle>& ParticleEffect::Particles() const {
    CatchUp();
    return particles_;
}

void ParticleEffect::CatchUp() const {
    if (behind_.empty()) {
        return;
    }
    auto particle = particles_.begin();
    for (Burst& burst : bursts_) {
        const auto end = particle + static_cast<std::ptrdiff_t>(burst.count);
        for (std::size_t f = burst.firstFrame; f < behind_.size(); ++f) {
            const Frame& frame = behind_[f];
            for (auto moved = particle; moved != end; ++moved) {
                moved->age += frame.delta;
                moved->position += moved->velocity * frame.delta;
                const float left =
                    moved->lifetime > 0.0f ? 1.0f - moved->age / moved->lifetime : 0.0f;
                moved->color.a = frame.alpha * std::clamp(left, 0.0f, 1.0f);
            }
        }
        burst.firstFrame = 0;
        particle = end;
    }
    behind_.clear();
}

// A burst dies in the frame its age reaches its lifetime, with all its particles.
void ParticleEffect::Expire() {
    std::size_t kept = 0;
    std::size_t keptBursts = 0;
    std::size_t first = 0;
    for (const Burst& burst : bursts_) {
        if (!(burst.age >= burst.lifetime)) {
            std::move(particles_.begin() + static_cast<std::ptrdiff_t>(first),
                      particles_.begin() + static_cast<std::ptrdiff_t>(first + burst.count),
                      particles_.begin() + static_cast<std::ptrdiff_t>(kept));
            kept += burst.count;
            bursts_[keptBursts++] = burst;
        }
        first += burst.count;
    }
    particles_.resize(kept);
    bursts_.resize(keptBursts);
    if (bursts_.empty()) {
        behind_.clear();
    }
}

} // namespace hailstone
