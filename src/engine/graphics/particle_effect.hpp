// A burst of particles. The engine moves the particles every frame; the front end draws them.
#pragma once

#include "engine/core/color.hpp"
#include "engine/core/component.hpp"
#include "engine/core/vec2.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hailstone {

struct Particle {
    Vec2 position; // world units
    Vec2 velocity; // world units per game second
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    Color color;
};

class ParticleEffect : public Component {
public:
    Color color;
    int count = 20;
    float lifetime = 0.6f;
    float speed = 2.5f;
    float size = 0.12f;
    // The picture each particle is drawn with.
    std::string sprite = "circle";
    // Plays when its object becomes active (an explosion cloned where a block died).
    bool playOnEnable = true;

    // Emits `count` particles from the object's world position, spread evenly around it with a
    // little jitter of speed. The jitter comes from the effect itself, not the scene's random
    // source, so effects never change the game's random sequence.
    void Play();
    void Stop();
    bool IsPlaying() const { return !particles_.empty(); }
    // The particles as they stand after the last frame.
    const std::vector<Particle>& Particles() const;

    void OnEnable() override;
    void OnFrame() override;

private:
    // The particles of one Play are born together and age together, so they die together.
    struct Burst {
        std::size_t count;
        float age;
        float lifetime;
        std::size_t firstFrame; // the first of the frames not yet applied that moves them
    };
    // A frame the particles were not yet moved for: only the drawing looks at them, so they are
    // moved when it asks, each frame in turn with the very arithmetic of that frame.
    struct Frame {
        float delta;
        float alpha; // the effect's alpha then
    };
    // Frames kept before they are applied anyway, so a game paused without drawing stays small.
    static constexpr std::size_t kMostFramesBehind = 256;
    static constexpr std::size_t kFramesReservedAtFirst = 64;

    void CatchUp() const;
    void Expire();

    mutable std::vector<Particle> particles_;
    mutable std::vector<Frame> behind_;
    mutable std::vector<Burst> bursts_;
    std::uint32_t plays_ = 0;
};

} // namespace hailstone
