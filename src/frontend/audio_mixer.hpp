// Mixes the sounding clips and the music into one buffer without clipping: the clips are summed
// at their volumes over the looping music, and a limiter turns the whole down at once when the
// sum would pass full scale, then lets it back up slowly, so a hail of hits never distorts.
// Plain data, no device: the sound player calls it from the device's thread under its lock.
#pragma once

#include "frontend/sound_synth.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hailstone {

class AudioMixer {
public:
    // The loudest a mixed sample may be.
    static constexpr float kCeiling = 0.95f;
    static constexpr int kMaxVoices = 16;
    static constexpr int kMaxVoicesPerClip = 4;

    // Starts `clip` (which must outlive its voice) at `volume` (0 to 1). A clip already sounding
    // kMaxVoicesPerClip times restarts its oldest voice; with kMaxVoices sounding the oldest of
    // all gives way.
    void Start(const SoundSamples& clip, float volume);

    // The music loops from where it was; `on` false silences it (it keeps its place), `volume`
    // 0 to 1. Without music (null) nothing plays under the clips.
    void SetMusic(const SoundSamples* music) { music_ = music; }
    void SetMusicOn(bool on) { musicOn_ = on; }
    void SetMusicVolume(float volume);

    // Fills `out` with the next `count` samples.
    void Mix(float* out, std::size_t count);

    int ActiveVoices() const { return static_cast<int>(voices_.size()); }
    // The gain the limiter applies now: 1 while the mix has room.
    float LimiterGain() const { return gain_; }

private:
    struct Voice {
        const SoundSamples* samples = nullptr;
        std::size_t position = 0;
        uint64_t startedAt = 0;
        float volume = 1.0f;
    };

    std::vector<Voice> voices_;
    uint64_t started_ = 0;
    const SoundSamples* music_ = nullptr;
    std::size_t musicPosition_ = 0;
    bool musicOn_ = true;
    float musicVolume_ = 0.5f;
    float musicGain_ = 0.0f; // follows musicOn_ x musicVolume_ smoothly, so a switch never clicks
    float gain_ = 1.0f;
};

} // namespace hailstone
