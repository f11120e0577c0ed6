#include "frontend/sound_player.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

namespace hailstone {
namespace {

TEST(SoundSynth, ClipsAreShortAudibleAndNeverClip) {
    struct Case {
        const char* name;
        SoundSamples samples;
        float longestSeconds;
    };
    const Case cases[] = {
        {"ballHit", SynthesiseHit(44100), 0.1f},      {"laser", SynthesiseLaser(44100), 0.4f},
        {"shot", SynthesiseShot(44100), 0.1f},        {"blockBreak", SynthesiseBreak(44100), 0.2f},
        {"levelUp", SynthesiseLevelUp(44100), 1.0f},  {"gameOver", SynthesiseGameOver(44100), 1.0f},
        {"reward", SynthesiseReward(44100), 0.5f},    {"button", SynthesiseButton(44100), 0.05f},
        {"boostStart", SynthesiseBoost(44100), 0.7f},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.samples.empty()) << c.name;
        EXPECT_LE(c.samples.size(), static_cast<std::size_t>(44100 * c.longestSeconds)) << c.name;
        float peak = 0;
        for (float sample : c.samples) {
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_GT(peak, 0.05f) << c.name;
        EXPECT_LE(peak, 1.0f) << c.name;
        // Starting and ending at silence keeps the clip from clicking.
        EXPECT_EQ(c.samples.front(), 0.0f) << c.name;
        EXPECT_NEAR(c.samples.back(), 0.0f, 1e-3f) << c.name;
    }
}

// SDL reads the driver from the environment; each test sets the one it needs.
class SoundPlayerTest : public ::testing::Test {
protected:
    void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SoundPlayerTest, PlaysKnownClipsAndHoldsThemWhilePaused) {
    UseDriver("dummy");
    SoundPlayer player;
    ASSERT_TRUE(player.HasDevice());
    EXPECT_TRUE(player.Knows("ballHit"));
    EXPECT_TRUE(player.Knows("laser"));
    player.Play("nosuchclip");
    EXPECT_EQ(player.ActiveVoices(), 0);

    player.Play("laser");
    for (int i = 0; i < 10; ++i) {
        player.Play("ballHit");
    }
    // A burst of hits keeps a few voices, not one per hit.
    EXPECT_LE(player.ActiveVoices(), 5);
    EXPECT_GE(player.ActiveVoices(), 2);

    // The pause holds what sounds (the device stops asking for samples) and starts nothing new.
    player.SetPaused(true);
    const int held = player.ActiveVoices();
    player.Play("ballHit", 0.5f);
    EXPECT_EQ(player.ActiveVoices(), held);
    player.SetPaused(false);
    player.Play("ballHit", 0.5f);
    EXPECT_GE(player.ActiveVoices(), 1);
}

TEST_F(SoundPlayerTest, WithoutASoundDeviceThePlayerIsSilentNotBroken) {
    UseDriver("nosuchdriver");
    SoundPlayer player;
    EXPECT_FALSE(player.HasDevice());
    player.Play("ballHit");
    player.SetPaused(true);
    player.SetPaused(false);
    EXPECT_EQ(player.ActiveVoices(), 0);
}

} // namespace
} // namespace hailstone
