#include "frontend/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace hailstone {

namespace {

// How fast the limiter lets the level back up: per buffer of about 12 ms, a few percent, so it
// comes back within half a second without pumping.
constexpr float kRelease = 1.04f;
// How much of the way to its target the music's level goes per sample: about 50 ms.
constexpr float kMusicGlide = 1.0f / 2000.0f;

} // namespace

void AudioMixer::Start(const SoundSamples& clip, float volume) {
    if (clip.empty()) {
        return;
    }
    const Voice fresh{&clip, 0, ++started_, std::clamp(volume, 0.0f, 1.0f)};
    const auto oldestWhere = [&](auto predicate) {
        auto oldest = voices_.end();
        for (auto it = voices_.begin(); it != voices_.end(); ++it) {
            if (predicate(*it) && (oldest == voices_.end() || it->startedAt < oldest->startedAt)) {
                oldest = it;
            }
        }
        return oldest;
    };
    const auto sameClip = [&](const Voice& voice) { return voice.samples == &clip; };
    if (std::count_if(voices_.begin(), voices_.end(), sameClip) >= kMaxVoicesPerClip) {
        *oldestWhere(sameClip) = fresh;
    } else if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        *oldestWhere([](const Voice&) { return true; }) = fresh;
    } else {
        voices_.push_back(fresh);
    }
}

void AudioMixer::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::Mix(float* out, std::size_t count) {
    std::fill(out, out + count, 0.0f);
    if (music_ != nullptr && !music_->empty()) {
        const float target = musicOn_ ? musicVolume_ : 0.0f;
        const SoundSamples& music = *music_;
        for (std::size_t i = 0; i < count; ++i) {
            musicGain_ += (target - musicGain_) * kMusicGlide;
            out[i] = music[musicPosition_] * musicGain_;
            musicPosition_ = (musicPosition_ + 1) % music.size();
        }
    }
    for (Voice& voice : voices_) {
        const SoundSamples& samples = *voice.samples;
        const std::size_t take = std::min(count, samples.size() - voice.position);
        for (std::size_t i = 0; i < take; ++i) {
            out[i] += samples[voice.position + i] * voice.volume;
        }
        voice.position += take;
    }
    std::erase_if(voices_,
                  [](const Voice& voice) { return voice.position >= voice.samples->size(); });

    // The limiter: the whole buffer is known, so its loudest sample sets the gain before any of it
    // is played; down at once, up slowly, never above what keeps the peak under the ceiling.
    float peak = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::max(peak, std::abs(out[i]));
    }
    const float room = peak > kCeiling ? kCeiling / peak : 1.0f;
    const float target = std::min(room, gain_ * kRelease);
    const float from = std::min(gain_, target);
    for (std::size_t i = 0; i < count; ++i) {
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        out[i] *= from + (target - from) * t;
    }
    gain_ = std::min(1.0f, target);
}

} // namespace hailstone
