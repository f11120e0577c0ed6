#include "frontend/sound_player.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

namespace hailstone {

namespace {

constexpr int kSampleRate = 44100;

// Drivers that a bare machine answers noisily or wrongly: ALSA (and sndio, which plays through it
// here) and JACK print to stderr when there is no device or server, "disk" writes a file. They are
// used only when asked for by name, or, for the first two, when the machine has sound hardware.
bool TriedWithoutAsking(std::string_view driver) {
    if (driver == "disk" || driver == "dummy" || driver == "jack") {
        return false;
    }
    if (driver == "alsa" || driver == "sndio") {
        std::error_code ignored;
        return std::filesystem::exists("/dev/snd", ignored);
    }
    return true;
}

} // namespace

SoundPlayer::SoundPlayer() {
    if (!OpenDevice()) {
        return;
    }
    // The device was opened with no format changes allowed, so it plays at kSampleRate.
    const std::pair<std::string_view, SoundSamples (*)(int)> made[] = {
        {art::kBallHitClip, SynthesiseHit},     {art::kLaserClip, SynthesiseLaser},
        {art::kShotClip, SynthesiseShot},       {art::kBreakClip, SynthesiseBreak},
        {art::kLevelUpClip, SynthesiseLevelUp}, {art::kGameOverClip, SynthesiseGameOver},
        {art::kRewardClip, SynthesiseReward},   {art::kButtonClip, SynthesiseButton},
        {art::kBoostClip, SynthesiseBoost},
    };
    for (const auto& [name, synthesise] : made) {
        clips_.emplace(std::string(name), synthesise(kSampleRate));
    }
    music_ = SynthesiseMusic(kSampleRate);
    mixer_.SetMusic(&music_);
    SDL_PauseAudioDevice(device_, 0);
}

SoundPlayer::~SoundPlayer() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
    }
    if (driverStarted_) {
        SDL_AudioQuit();
    }
}

bool SoundPlayer::OpenDevice() {
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    wanted.callback = &SoundPlayer::Mix;
    wanted.userdata = this;

    // A driver named in SDL_AUDIODRIVER is the only one tried; otherwise SDL's list without the
    // drivers that make noise on a machine without sound.
    std::vector<std::string> drivers;
    if (const char* asked = std::getenv("SDL_AUDIODRIVER"); asked != nullptr && *asked != 0) {
        drivers.emplace_back(asked);
    } else {
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
            if (TriedWithoutAsking(SDL_GetAudioDriver(i))) {
                drivers.emplace_back(SDL_GetAudioDriver(i));
            }
        }
    }
    for (const std::string& driver : drivers) {
        if (SDL_AudioInit(driver.c_str()) != 0) {
            continue;
        }
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ != 0) {
            driverStarted_ = true;
            return true;
        }
        SDL_AudioQuit();
    }
    return false;
}

bool SoundPlayer::Knows(std::string_view clip) const {
    return clips_.find(clip) != clips_.end();
}

void SoundPlayer::Play(std::string_view clip, float volume) {
    if (device_ == 0 || paused_) {
        return;
    }
    auto found = clips_.find(clip);
    if (found == clips_.end()) {
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.Start(found->second, volume);
    SDL_UnlockAudioDevice(device_);
}

void SoundPlayer::SetMusic(bool on, float volume) {
    if (device_ == 0 || (on == musicOn_ && volume == musicVolume_)) {
        return;
    }
    musicOn_ = on;
    musicVolume_ = volume;
    SDL_LockAudioDevice(device_);
    mixer_.SetMusicOn(on);
    mixer_.SetMusicVolume(volume);
    SDL_UnlockAudioDevice(device_);
}

void SoundPlayer::SetPaused(bool paused) {
    if (paused == paused_) {
        return;
    }
    paused_ = paused;
    if (device_ == 0) {
        return;
    }
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

int SoundPlayer::ActiveVoices() {
    if (device_ == 0) {
        return 0;
    }
    SDL_LockAudioDevice(device_);
    const int count = mixer_.ActiveVoices();
    SDL_UnlockAudioDevice(device_);
    return count;
}

void SoundPlayer::Mix(void* self, Uint8* stream, int length) {
    auto& player = *static_cast<SoundPlayer*>(self);
    player.mixer_.Mix(reinterpret_cast<float*>(stream),
                      static_cast<std::size_t>(length) / sizeof(float));
}

} // namespace hailstone
