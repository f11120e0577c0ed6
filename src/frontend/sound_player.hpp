// Plays the synthesised sounds on the default audio device; without a device it stays silent.
#pragma once

#include "frontend/sound_synth.hpp"
#include "scene/art_names.hpp"

#include <SDL.h>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace hailstone {

class SoundPlayer {
public:
    // Opens an audio device and synthesises the clips of kClipNames for its sample rate. A
    // machine without a sound device gets a silent player, never an error.
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    bool HasDevice() const { return device_ != 0; }

    // The clips a scene may name, whether or not a device is open.
    static constexpr std::array<std::string_view, 2> kClipNames{art::kBallHitClip, art::kLaserClip};
    bool Knows(std::string_view clip) const;

    // Starts a clip; an unknown name or a silent player does nothing. A clip already sounding
    // several times over restarts its oldest voice, so a hail of hits stays a rattle, not a roar.
    // `volume` scales the clip (1 as synthesised).
    void Play(std::string_view clip, float volume = 1.0f);

    // While paused the playing sounds are held where they are and nothing starts.
    void SetPaused(bool paused);

    // Voices sounding now; for tests.
    int ActiveVoices();

private:
    struct Voice {
        const SoundSamples* samples = nullptr;
        std::size_t position = 0;
        uint64_t startedAt = 0;
        float volume = 1.0f;
    };

    static void Mix(void* self, Uint8* stream, int length);
    bool OpenDevice();

    SDL_AudioDeviceID device_ = 0;
    bool driverStarted_ = false;
    bool paused_ = false;
    std::map<std::string, SoundSamples, std::less<>> clips_;
    std::vector<Voice> voices_; // guarded by the device lock
    uint64_t playCount_ = 0;
};

} // namespace hailstone
