// The game's sounds, synthesised at start so the game ships no audio files.
#pragma once

#include <vector>

namespace hailstone {

// Mono samples in [-1, 1] at `sampleRate` samples per second.
using SoundSamples = std::vector<float>;

// A short bright knock for a ball hitting a block: a falling pitch with a fast decay, about 70 ms.
SoundSamples SynthesiseHit(int sampleRate);

// A laser sweep: a buzzing tone falling an octave and a half, about 300 ms.
SoundSamples SynthesiseLaser(int sampleRate);

} // namespace hailstone
