#include "frontend/sound_synth.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace hailstone {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A few samples of fade at both ends keep the start and stop from clicking.
float EdgeFade(int index, int count, int sampleRate) {
    const float fade = 0.003f * static_cast<float>(sampleRate);
    const float fromStart = static_cast<float>(index) / fade;
    const float toEnd = static_cast<float>(count - 1 - index) / fade;
    return std::clamp(std::min(fromStart, toEnd), 0.0f, 1.0f);
}

// One clip: `frequency(t, progress)` in hertz drives the phase, and `sample(phase, t, progress)`
// shapes the wave at it; t in seconds, progress from 0 to 1 over the clip.
SoundSamples Synthesise(int sampleRate, int milliseconds,
                        const std::function<float(float, float)>& frequency,
                        const std::function<float(float, float, float)>& sample) {
    const int count = std::max(0, sampleRate * milliseconds / 1000);
    SoundSamples samples(count);
    float phase = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        phase += kTau * frequency(t, progress) / static_cast<float>(sampleRate);
        samples[i] = sample(phase, t, progress) * EdgeFade(i, count, sampleRate);
    }
    return samples;
}

} // namespace

SoundSamples SynthesiseHit(int sampleRate) {
    return Synthesise(
        sampleRate, 70, [](float t, float) { return 620.0f + 900.0f * std::exp(-t * 60.0f); },
        [](float phase, float t, float) {
            // A fifth above the tone gives the knock its wooden colour.
            const float tone = std::sin(phase) + 0.35f * std::sin(phase * 1.5f);
            return 0.45f * tone * std::exp(-t * 55.0f);
        });
}

SoundSamples SynthesiseLaser(int sampleRate) {
    return Synthesise(
        sampleRate, 300,
        [](float, float progress) { return 1500.0f * std::pow(2.0f, -1.5f * progress); },
        [](float phase, float t, float progress) {
            // A soft square (a sine pushed through tanh) buzzes without aliasing harshly.
            const float buzz = std::tanh(3.0f * std::sin(phase));
            const float wobble = 1.0f + 0.25f * std::sin(kTau * 30.0f * t);
            const float envelope = (1.0f - progress) * (1.0f - progress);
            return 0.22f * buzz * wobble * envelope;
        });
}

} // namespace hailstone
