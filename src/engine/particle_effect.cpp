/*
 * Emits bursts of particles around a circle, then moves, ages and fades them each frame until
 * their lifetime runs out. A new burst joins the particles still alive, and stopping drops them
 * all at once.
 */
#include "engine/particle_effect.hpp"

#include "engine/game_object.hpp"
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
    // The low 16 bits over 65535 give 0 to 1, both ends included.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

} // namespace

void ParticleEffect::Play() {
    ++plays_;
    const Vec2 origin = Object().Position();
    // A negative count emits nothing, and with zero the division below is not reached.
    const int emitted = std::max(count, 0);
    for (int i = 0; i < emitted; ++i) {
        const auto index = static_cast<std::uint32_t>(i);
        // Each particle is jittered within its own slice: of 4, particle 1 lands between 90 and
        // 180 degrees.
        const float angle = 2.0f * std::numbers::pi_v<float> *
                            (static_cast<float>(i) + Jitter(plays_, index)) /
                            static_cast<float>(emitted);
        // From half to one and a half times the speed; the shifted index draws a value apart from
        // the angle's.
        const float pace = speed * (0.5f + Jitter(plays_, index + 1000u));
        particles_.push_back({.position = origin,
                              .velocity = Vec2{std::cos(angle), std::sin(angle)} * pace,
                              .age = 0.0f,
                              .lifetime = lifetime,
                              .size = size,
                              .color = color});
    }
}

void ParticleEffect::Stop() {
    particles_.clear();
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) {
        Play();
    }
}

void ParticleEffect::OnFrame() {
    const float delta = GetScene().time.deltaTime;
    for (Particle& particle : particles_) {
        particle.age += delta;
        particle.position += particle.velocity * delta;
        const float left =
            particle.lifetime > 0.0f ? 1.0f - particle.age / particle.lifetime : 0.0f;
        // Faded from the effect's current alpha, so halfway through its life a particle has half
        // of it.
        particle.color.a = color.a * std::clamp(left, 0.0f, 1.0f);
    }
    std::erase_if(particles_,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

} // namespace hailstone
