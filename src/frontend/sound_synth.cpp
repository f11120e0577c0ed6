#include "frontend/sound_synth.hpp"

#include <algorithm>
#include <cmath>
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

} // namespace

SoundSamples SynthesiseHit(int sampleRate) {
    const int count = sampleRate * 70 / 1000;
    SoundSamples samples(std::max(count, 0));
    float phase = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float frequency = 620.0f + 900.0f * std::exp(-t * 60.0f);
        phase += kTau * frequency / static_cast<float>(sampleRate);
        // A fifth above the tone gives the knock its wooden colour.
        const float tone = std::sin(phase) + 0.35f * std::sin(phase * 1.5f);
        const float envelope = std::exp(-t * 55.0f);
        samples[i] = 0.45f * tone * envelope * EdgeFade(i, count, sampleRate);
    }
    return samples;
}

SoundSamples SynthesiseLaser(int sampleRate) {
    const int count = sampleRate * 300 / 1000;
    SoundSamples samples(std::max(count, 0));
    float phase = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float progress = static_cast<float>(i) / static_cast<float>(count);
        const float frequency = 1500.0f * std::pow(2.0f, -1.5f * progress);
        phase += kTau * frequency / static_cast<float>(sampleRate);
        // A soft square (a sine pushed through tanh) buzzes without aliasing harshly.
        const float buzz = std::tanh(3.0f * std::sin(phase));
        const float wobble = 1.0f + 0.25f * std::sin(kTau * 30.0f * t);
        const float envelope = (1.0f - progress) * (1.0f - progress);
        samples[i] = 0.22f * buzz * wobble * envelope * EdgeFade(i, count, sampleRate);
    }
    return samples;
}

} // namespace hailstone
