#include "frontend/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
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

// A repeatable noise source, so every start makes the same sounds.
class Noise {
public:
    float Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    uint32_t state_ = 22222u;
};

float Frequency(float semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// Adds a bell-like note into `out` at `start` seconds: a sine with a softer octave, a quick
// attack and an exponential decay; `wrap` folds what runs past the end back to the start.
void AddBell(SoundSamples& out, int sampleRate, float start, float seconds, float frequency,
             float amplitude, bool wrap = false) {
    const int first = static_cast<int>(start * static_cast<float>(sampleRate));
    const int count = static_cast<int>(seconds * static_cast<float>(sampleRate));
    const int size = static_cast<int>(out.size());
    for (int i = 0; i < count; ++i) {
        int at = first + i;
        if (at >= size) {
            if (!wrap) {
                break;
            }
            at %= size;
        }
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float phase = kTau * frequency * t;
        const float attack = std::min(1.0f, t / 0.01f);
        const float tail = std::min(1.0f, static_cast<float>(count - i) / (0.02f * sampleRate));
        const float envelope = attack * std::exp(-t * 4.0f / seconds) * tail;
        out[static_cast<std::size_t>(at)] +=
            amplitude * envelope * (std::sin(phase) + 0.25f * std::sin(2.0f * phase));
    }
}

// Adds a soft pad chord: slow swell and fade, sines slightly detuned for warmth.
void AddPad(SoundSamples& out, int sampleRate, float start, float seconds,
            std::initializer_list<float> frequencies, float amplitude) {
    const int first = static_cast<int>(start * static_cast<float>(sampleRate));
    const int count = static_cast<int>(seconds * static_cast<float>(sampleRate));
    const int size = static_cast<int>(out.size());
    for (int i = 0; i < count; ++i) {
        const int at = (first + i) % size;
        const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
        const float shape = std::sin(std::numbers::pi_v<float> * t / seconds); // swell and fade
        float sum = 0.0f;
        for (const float f : frequencies) {
            sum += std::sin(kTau * f * t) + std::sin(kTau * f * 1.003f * t);
        }
        out[static_cast<std::size_t>(at)] += amplitude * shape * shape * sum * 0.5f;
    }
}

} // namespace

SoundSamples SynthesiseShot(int sampleRate) {
    Noise noise;
    float low = 0.0f;
    return Synthesise(
        sampleRate, 60, [](float t, float) { return 180.0f * std::exp(-t * 30.0f) + 70.0f; },
        [&](float phase, float t, float) {
            // The noise through a simple low-pass: a puff of air rather than a hiss.
            low += 0.25f * (noise.Next() - low);
            const float envelope = std::exp(-t * 70.0f);
            return 0.22f * envelope * (0.6f * low + 0.5f * std::sin(phase));
        });
}

SoundSamples SynthesiseBreak(int sampleRate) {
    Noise noise;
    return Synthesise(
        sampleRate, 180, [](float t, float) { return 900.0f * std::exp(-t * 14.0f) + 200.0f; },
        [&](float phase, float t, float) {
            const float crackle = noise.Next() * std::exp(-t * 35.0f);
            const float tone = std::sin(phase) * std::exp(-t * 18.0f);
            return 0.3f * (0.55f * crackle + 0.6f * tone);
        });
}

SoundSamples SynthesiseLevelUp(int sampleRate) {
    SoundSamples out(static_cast<std::size_t>(sampleRate * 9 / 10));
    // C5 E5 G5 C6, each a little later.
    const float notes[] = {3.0f, 7.0f, 10.0f, 15.0f};
    for (int i = 0; i < 4; ++i) {
        AddBell(out, sampleRate, 0.09f * static_cast<float>(i),
                0.9f - 0.09f * static_cast<float>(i), Frequency(notes[i]), 0.16f);
    }
    return out;
}

SoundSamples SynthesiseGameOver(int sampleRate) {
    SoundSamples out(static_cast<std::size_t>(sampleRate * 9 / 10));
    // E4 then C4 over a low A3: falling, sad but not harsh.
    AddBell(out, sampleRate, 0.0f, 0.5f, Frequency(-5.0f), 0.2f);
    AddBell(out, sampleRate, 0.3f, 0.6f, Frequency(-9.0f), 0.2f);
    AddBell(out, sampleRate, 0.3f, 0.6f, Frequency(-12.0f), 0.14f);
    return out;
}

SoundSamples SynthesiseReward(int sampleRate) {
    SoundSamples out(static_cast<std::size_t>(sampleRate * 45 / 100));
    AddBell(out, sampleRate, 0.0f, 0.3f, Frequency(14.0f), 0.18f);   // B5
    AddBell(out, sampleRate, 0.08f, 0.37f, Frequency(19.0f), 0.18f); // E6
    return out;
}

SoundSamples SynthesiseButton(int sampleRate) {
    return Synthesise(
        sampleRate, 40, [](float t, float) { return 520.0f * std::exp(-t * 20.0f) + 260.0f; },
        [](float phase, float t, float) { return 0.3f * std::sin(phase) * std::exp(-t * 90.0f); });
}

SoundSamples SynthesiseBoost(int sampleRate) {
    Noise noise;
    float low = 0.0f;
    return Synthesise(
        sampleRate, 600, [](float, float progress) { return 330.0f * std::pow(2.0f, progress); },
        [&](float phase, float t, float progress) {
            low += 0.08f * (noise.Next() - low);
            const float swell = std::sin(std::numbers::pi_v<float> * progress);
            const float shimmer = std::sin(phase) + 0.5f * std::sin(phase * 2.0f + 3.0f * t);
            return 0.16f * swell * (shimmer + 1.5f * low);
        });
}

SoundSamples SynthesiseMusic(int sampleRate) {
    // 8 bars of 4 beats at 72 beats a minute; the chords I - vi - IV - V twice, in C.
    constexpr float kBeat = 60.0f / 72.0f;
    constexpr int kBars = 8;
    const float bar = 4.0f * kBeat;
    SoundSamples out(static_cast<std::size_t>(bar * kBars * static_cast<float>(sampleRate)));
    // Chord tones, as semitones from A4, an octave low and soft.
    const std::array<std::array<float, 3>, 4> chords{{
        {-21.0f, -17.0f, -14.0f}, // C E G
        {-24.0f, -21.0f, -17.0f}, // A C E
        {-16.0f, -12.0f, -9.0f},  // F A C
        {-14.0f, -10.0f, -7.0f},  // G B D
    }};
    for (int b = 0; b < kBars; ++b) {
        const auto& chord = chords[static_cast<std::size_t>(b % 4)];
        // Overlapping a little into the next bar, so the swells join.
        AddPad(out, sampleRate, bar * static_cast<float>(b), bar * 1.15f,
               {Frequency(chord[0]), Frequency(chord[1]), Frequency(chord[2])}, 0.028f);
    }
    // A slow melody on the pentatonic scale C D E G A, one note on most beats, some rests.
    const float melody[] = {3,  7,  10, 7, 5, 3, 0, -99, 0, 3, 7, 5, 3, 5, 7,  -99,
                            10, 12, 10, 7, 5, 7, 3, -99, 0, 3, 5, 7, 3, 0, -2, -99};
    for (std::size_t i = 0; i < std::size(melody); ++i) {
        if (melody[i] < -50.0f) {
            continue; // a rest
        }
        AddBell(out, sampleRate, kBeat * static_cast<float>(i), kBeat * 1.8f, Frequency(melody[i]),
                0.07f, true);
    }
    return out;
}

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
