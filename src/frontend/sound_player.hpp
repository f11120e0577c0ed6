// Plays the synthesised sounds and the looping music on the default audio device; without a device
// it stays silent.
#pragma once

#include "frontend/audio_mixer.hpp"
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
    static constexpr std::array<std::string_view, 9> kClipNames{
        art::kBallHitClip,  art::kLaserClip,  art::kShotClip,   art::kBreakClip, art::kLevelUpClip,
        art::kGameOverClip, art::kRewardClip, art::kButtonClip, art::kBoostClip};
    bool Knows(std::string_view clip) const;

    // Starts a clip; an unknown name or a silent player does nothing. A clip already sounding
    // several times over restarts its oldest voice, so a hail of hits stays a rattle, not a roar.
    // `volume` scales the clip (1 as synthesised).
    void Play(std::string_view clip, float volume = 1.0f);

    // While paused the playing sounds and the music are held where they are and nothing starts.
    void SetPaused(bool paused);

    // The music: on or off, and its own volume (0 to 1), apart from the clips'.
    void SetMusic(bool on, float volume);

    // Voices sounding now; for tests.
    int ActiveVoices();

private:
    static void Mix(void* self, Uint8* stream, int length);
    bool OpenDevice();

    SDL_AudioDeviceID device_ = 0;
    bool driverStarted_ = false;
    bool paused_ = false;
    std::map<std::string, SoundSamples, std::less<>> clips_;
    SoundSamples music_;
    AudioMixer mixer_; // guarded by the device lock
    bool musicOn_ = true;
    float musicVolume_ = -1.0f;
};

} // namespace hailstone
