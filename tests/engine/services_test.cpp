/*
 * Checks services used around the game objects: random numbers, the camera, input, audio requests
 * and particle bursts. The random tests use a generator on its own, while the others go through a
 * Scene. Where a service changes with time, the test sets its state, runs Scene::Frame and reads
 * the result back.
 */
#include "engine/audio/audio_source.hpp"
#include "engine/graphics/particle_effect.hpp"
#include "engine/scene.hpp"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace hailstone {
namespace {

constexpr float kStep = 0.02f;

TEST(RandomSource, SameSeedSameSequence) {
    Random first(42);
    Random second(7);
    second.Seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(first.NextBits(), second.NextBits());
    }
    // The mapping is our own, so these stay the same on every platform; a change is deliberate.
    Random fixed(1);
    // The three draws share one generator and each moves it on, so the expected values hold only
    // in this order. An extra draw would change those after it.
    EXPECT_EQ(fixed.Range(0, 1000), 557);
    EXPECT_EQ(fixed.Range(0, 1000), 522);
    EXPECT_FLOAT_EQ(fixed.Range(0.0f, 1.0f), 0.57410574f);
}

TEST(RandomSource, IntegerRangeIsHalfOpenAndCoversEveryValue) {
    Random random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The start is included and the end is not, so this gives the five values from -2 to 2.
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(random.Range(4, 4), 4); // an empty range gives its start
    EXPECT_EQ(random.Range(5, 1), 5);
    EXPECT_EQ(random.Range(0, 1), 0);
}

TEST(RandomSource, FloatRangeIsClosed) {
    Random random(5);
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const float value = random.Range(0.25f, 0.5f);
        ASSERT_GE(value, 0.25f);
        ASSERT_LE(value, 0.5f);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    // Each end must be approached to within 0.0001, which is 1/2500 of the range's width. Of 20000
    // even draws about eight fall in each end slice, and the fixed seed makes the outcome
    // repeatable.
    EXPECT_LT(low, 0.2501f);
    EXPECT_GT(high, 0.4999f);
    EXPECT_FLOAT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(MainCamera, ScreenToWorldWithTheOriginBottomLeft) {
    Scene scene;
    scene.input.SetScreenSize({1080, 2160});
    scene.camera.position = {0, 1};
    scene.Frame(kStep);
    EXPECT_FLOAT_EQ(scene.camera.aspect, 0.5f);
    // The view reaches 5 units above and below the camera and 5 * 0.5 = 2.5 to each side. Pixel
    // (270, 1620) is a quarter across and three quarters up: x = 0 - 2.5 / 2 = -1.25 and y = 1 + 5
    // / 2 = 3.5.
    const std::vector<std::pair<Vec2, Vec2>> cases{{{540, 1080}, {0, 1}},
                                                   {{0, 0}, {-2.5f, -4}},
                                                   {{1080, 2160}, {2.5f, 6}},
                                                   {{270, 1620}, {-1.25f, 3.5f}}};
    for (const auto& [pixels, world] : cases) {
        EXPECT_EQ(scene.camera.ScreenToWorld(pixels), world);
        EXPECT_EQ(scene.camera.WorldToScreen(world), pixels);
    }
}

TEST(InputState, OneFrameEventsEndWithTheFrame) {
    Scene scene;
    scene.input.PressPointer({10, 20});
    scene.input.PressBack();
    scene.input.SetTouches({{.fingerId = 1, .phase = TouchPhase::Began, .position = {10, 20}},
                            {.fingerId = 2, .phase = TouchPhase::Ended, .position = {5, 5}}});
    EXPECT_TRUE(scene.input.PointerPressed());
    scene.Frame(kStep);
    EXPECT_FALSE(scene.input.PointerPressed());
    EXPECT_FALSE(scene.input.BackPressed());
    EXPECT_TRUE(scene.input.PointerHeld());
    // The frame drops the touch that had ended and turns Began into Stationary for the finger
    // still down.
    ASSERT_EQ(scene.input.Touches().size(), 1u);
    EXPECT_EQ(scene.input.Touches()[0].phase, TouchPhase::Stationary);
    scene.input.ReleasePointer({11, 21});
    EXPECT_TRUE(scene.input.PointerReleased());
    EXPECT_FALSE(scene.input.PointerHeld());
    EXPECT_EQ(scene.input.PointerPosition(), (Vec2{11, 21}));
}

TEST(Audio, PlayRequestsWaitForTheFrontEndUnlessPaused) {
    Scene scene;
    auto& source = scene.CreateObject("laser").AddComponent<AudioSource>();
    source.clip = "laser";
    source.Play();
    scene.audio.paused = true;
    // A request made while paused is dropped, not kept for later: three calls to Play leave two
    // requests. Taking them empties the queue.
    source.Play();
    scene.audio.paused = false;
    source.volume = 0.5f;
    source.Play();
    const auto requests = scene.audio.TakePlayRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].clip, "laser");
    EXPECT_FLOAT_EQ(requests[1].volume, 0.5f);
    EXPECT_TRUE(scene.audio.TakePlayRequests().empty());
}

TEST(Particles, BurstMovesWithGameTimeAndDies) {
    Scene scene;
    GameObject& object = scene.Instantiate([](GameObject& effect) {
        effect.SetPosition({1, 2});
        auto& particles = effect.AddComponent<ParticleEffect>();
        particles.count = 8;
        particles.lifetime = 0.1f;
    });
    const auto& effect = *object.GetComponent<ParticleEffect>();
    ASSERT_EQ(effect.Particles().size(), 8u); // played when enabled
    EXPECT_EQ(effect.Particles()[0].position, (Vec2{1, 2}));
    scene.Frame(kStep);
    EXPECT_NE(effect.Particles()[0].position, (Vec2{1, 2}));
    scene.time.timeScale = 0.0f;
    for (int i = 0; i < 20; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_TRUE(effect.IsPlaying());
    scene.time.timeScale = 1.0f;
    // One frame of game time has already passed, so five more make 0.12 s, beyond the 0.1 s
    // lifetime. The 20 stopped frames add nothing.
    for (int i = 0; i < 5; ++i) {
        scene.Frame(kStep);
    }
    EXPECT_FALSE(effect.IsPlaying());
}

} // namespace
} // namespace hailstone
