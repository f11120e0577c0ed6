// The mixer: clips sum at their volumes over the looping music, a pile of loud clips is turned
// down before it could clip and comes back up afterwards, and the music loops without a seam,
// follows its switch and its volume, and keeps its place while off.
#include "frontend/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

constexpr std::size_t kBuffer = 512;

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float sample : samples) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

std::vector<float> MixOnce(AudioMixer& mixer, std::size_t count = kBuffer) {
    std::vector<float> out(count);
    mixer.Mix(out.data(), out.size());
    return out;
}

TEST(AudioMixer, AQuietClipPassesUnchanged) {
    const SoundSamples clip(kBuffer, 0.25f);
    AudioMixer mixer;
    mixer.Start(clip, 0.8f);
    const std::vector<float> out = MixOnce(mixer);
    EXPECT_FLOAT_EQ(out.front(), 0.2f);
    EXPECT_FLOAT_EQ(out.back(), 0.2f);
    EXPECT_EQ(mixer.ActiveVoices(), 0) << "a clip played to its end is gone";
}

TEST(AudioMixer, ManyLoudClipsAtOnceNeverPassTheCeilingAndTheLevelComesBack) {
    const SoundSamples loud(kBuffer * 40, 0.9f);
    const SoundSamples other(kBuffer * 40, 0.7f);
    AudioMixer mixer;
    for (int i = 0; i < AudioMixer::kMaxVoices + 4; ++i) {
        mixer.Start(i % 2 == 0 ? loud : other, 1.0f);
        mixer.Start(loud, 1.0f); // more of one clip than it may have voices
    }
    EXPECT_LE(mixer.ActiveVoices(), AudioMixer::kMaxVoices);
    for (int buffer = 0; buffer < 20; ++buffer) {
        EXPECT_LE(Peak(MixOnce(mixer)), AudioMixer::kCeiling + 1e-6f) << "buffer " << buffer;
    }
    EXPECT_LT(mixer.LimiterGain(), 1.0f);
    // Once the pile has played out, a quiet clip is heard at its own level again.
    for (int buffer = 0; buffer < 200; ++buffer) {
        MixOnce(mixer);
    }
    EXPECT_FLOAT_EQ(mixer.LimiterGain(), 1.0f);
}

TEST(AudioMixer, TheMusicLoopsFollowsItsSwitchAndVolumeAndKeepsItsPlace) {
    // A ramp, so the place in the music shows in each sample.
    SoundSamples music(1000);
    for (std::size_t i = 0; i < music.size(); ++i) {
        music[i] = static_cast<float>(i) / 2000.0f;
    }
    AudioMixer mixer;
    mixer.SetMusic(&music);
    mixer.SetMusicVolume(1.0f);
    MixOnce(mixer, 20000); // the level glides up to the volume
    // 20000 samples in: the loop has wrapped twenty times and is back at its start.
    std::vector<float> out = MixOnce(mixer, 1500);
    EXPECT_NEAR(out[999], 999.0f / 2000.0f, 1e-3f);
    EXPECT_NEAR(out[1000], 0.0f, 1e-3f) << "the end joins the start";

    mixer.SetMusicVolume(0.5f);
    MixOnce(mixer, 20000);
    out = MixOnce(mixer, 1000); // starts at 500 into the loop
    EXPECT_NEAR(out[0], 0.5f * 500.0f / 2000.0f, 1e-3f);

    mixer.SetMusicOn(false);
    MixOnce(mixer, 20000);
    EXPECT_LT(Peak(MixOnce(mixer, 1000)), 1e-4f);
}

} // namespace
} // namespace hailstone
