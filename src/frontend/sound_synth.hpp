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

// A soft puff for a ball leaving the cannon: filtered noise with a low thump, about 60 ms. It
// sounds many times a second, so it stays quiet.
SoundSamples SynthesiseShot(int sampleRate);

// A block breaking: a bright crackle over a falling tone, about 180 ms.
SoundSamples SynthesiseBreak(int sampleRate);

// A level-up: a rising major arpeggio of bell tones, about 900 ms.
SoundSamples SynthesiseLevelUp(int sampleRate);

// A game over: two falling minor tones, soft, about 900 ms.
SoundSamples SynthesiseGameOver(int sampleRate);

// A reward: a quick two-note chime, about 450 ms.
SoundSamples SynthesiseReward(int sampleRate);

// A button press: a short, low click, about 40 ms.
SoundSamples SynthesiseButton(int sampleRate);

// A boost starting: a whoosh rising an octave with a shimmer, about 600 ms.
SoundSamples SynthesiseBoost(int sampleRate);

// The music: a calm loop of soft pad chords and a slow bell melody in a pentatonic scale, eight
// bars long; its end joins its start without a seam, so it can play over and over.
SoundSamples SynthesiseMusic(int sampleRate);

} // namespace hailstone
