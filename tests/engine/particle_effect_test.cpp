#include "engine/graphics/particle_effect.hpp"
#include "engine/scene.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

std::vector<std::uint32_t> Bits(const std::vector<Particle>& particles) {
    std::vector<std::uint32_t> bits;
    for (const Particle& p : particles) {
        for (const float value : {p.position.x, p.position.y, p.velocity.x, p.velocity.y, p.age,
                                  p.lifetime, p.size, p.color.r, p.color.g, p.color.b, p.color.a}) {
            bits.push_back(std::bit_cast<std::uint32_t>(value));
        }
    }
    return bits;
}

// One frame of the particles' motion, as the drawing must see it.
void MoveOneFrame(std::vector<Particle>& particles, float delta, float alpha) {
    for (Particle& particle : particles) {
        particle.age += delta;
        particle.position += particle.velocity * delta;
        const float left =
            particle.lifetime > 0.0f ? 1.0f - particle.age / particle.lifetime : 0.0f;
        particle.color.a = alpha * std::clamp(left, 0.0f, 1.0f);
    }
    std::erase_if(particles,
                  [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

// The particles are moved only when someone looks at them. Looked at every frame or once in a
// while, through overlapping bursts, a change of colour and a pause longer than the effect keeps
// frames for, they stand where moving them every frame puts them, to the bit.
TEST(ParticleEffectTest, ParticlesLookedAtRarelyStandWhereFrameByFrameMotionPutsThem) {
    Scene scene;
    const auto makeEffect = [&scene]() -> ParticleEffect& {
        GameObject& object = scene.Instantiate([](GameObject& effect) {
            effect.SetPosition({1.0f, 2.0f});
            auto& particles = effect.AddComponent<ParticleEffect>();
            particles.count = 6;
            particles.lifetime = 0.5f;
        });
        return *object.GetComponent<ParticleEffect>();
    };
    ParticleEffect& watched = makeEffect();
    ParticleEffect& unwatched = makeEffect();
    std::vector<Particle> expected = watched.Particles();

    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 10 || frame == 20 || frame == 95) {
            const std::size_t before = watched.Particles().size();
            watched.Play();
            unwatched.Play();
            const auto& played = watched.Particles();
            expected.insert(expected.end(), played.begin() + static_cast<std::ptrdiff_t>(before),
                            played.end());
        }
        if (frame == 15) {
            watched.color.a = 0.5f;
            unwatched.color.a = 0.5f;
        }
        scene.time.timeScale = frame >= 100 && frame < 450 ? 0.0f : 1.0f;
        scene.Frame(0.013f + 0.001f * static_cast<float>(frame % 7));
        MoveOneFrame(expected, scene.time.deltaTime, watched.color.a);

        ASSERT_EQ(Bits(watched.Particles()), Bits(expected)) << "frame " << frame;
        if (frame == 12 || frame == 300 || frame == 449 || frame == 599) {
            ASSERT_EQ(Bits(unwatched.Particles()), Bits(expected)) << "frame " << frame;
        }
    }
    EXPECT_TRUE(expected.empty());
    EXPECT_FALSE(unwatched.IsPlaying());
}

} // namespace
} // namespace hailstone
