/*
 * Checks that a run is fully decided by its seed and its inputs. A spawner routine and the shards
 * it clones draw their waits, places and lifetimes from the scene's random source and write what
 * happens to a shared trace. The same scripted frames are played with equal and different seeds,
 * and the traces are compared line by line. One extra or reordered draw shifts the draws after it,
 * so a change in callback order shows up as well.
 */
#include "engine/scene.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// A small game of its own: every random interval it clones a drifting shard at a random place,
// and each shard removes itself after a random lifetime. Everything it does lands in `trace`.
class Spawner : public Component {
public:
    // Null until PlayOnce sets it, which has to happen before the first frame, since the routine
    // uses it without a check.
    std::vector<std::string>* trace = nullptr;

    void OnStart() override { StartRoutine(Spawn()); }

private:
    class Shard : public Component {
    public:
        std::vector<std::string>* trace = nullptr;
        void OnStart() override {
            // Drawn from the same source as the spawner's values, so the order in which shards
            // start and the routine resumes is part of what is tested.
            GetScene().Remove(Object(), GetScene().random.Range(0.1f, 0.5f));
        }
        void OnFrame() override { Object().Translate({0, -GetScene().time.deltaTime}); }
        void OnRemoved() override {
            const Vec2 at = Object().Position();
            trace->push_back("gone " + Object().name + " " + std::to_string(at.x) + " " +
                             std::to_string(at.y) + " @" +
                             std::to_string(GetScene().time.frameCount));
        }
    };

    Routine Spawn() {
        for (int i = 0; i < 30; ++i) {
            co_await WaitSeconds{GetScene().random.Range(0.0f, 0.2f)};
            // Braces evaluate their parts from left to right, so x is always drawn before y.
            // Function arguments have no such fixed order and could swap the draws between
            // compilers.
            const Vec2 at{GetScene().random.Range(-2.0f, 2.0f),
                          static_cast<float>(GetScene().random.Range(0, 5))};
            std::vector<std::string>* log = trace;
            GetScene().Instantiate(
                [log, i](GameObject& object) {
                    object.name = "shard" + std::to_string(i);
                    object.AddComponent<Shard>().trace = log;
                },
                {}, at);
            // Looked at only when the routine has resumed and spawned a shard, so the trace shows
            // a press only if it falls on such a frame.
            if (GetScene().input.PointerPressed()) {
                trace->push_back("press seen at " + std::to_string(GetScene().time.frameCount));
            }
        }
    }
};

std::vector<std::string> PlayOnce(std::uint64_t seed) {
    Scene scene;
    scene.random.Seed(seed);
    std::vector<std::string> trace;
    scene.CreateObject("spawner").AddComponent<Spawner>().trace = &trace;
    for (int frame = 0; frame < 400; ++frame) {
        // Presses on frames 0, 37, 74 and so on up to 370, the same in each run.
        if (frame % 37 == 0) {
            scene.input.PressPointer({100, 100});
        }
        // Frames 100 to 149 run with the time scale at zero, so stopping and resuming are covered
        // too.
        scene.time.timeScale = frame >= 100 && frame < 150 ? 0.0f : 1.0f;
        // Uneven steps, 0.016 on every third frame and 0.02 on the others, keep the test from
        // depending on a constant frame time.
        scene.Frame(frame % 3 == 0 ? 0.016f : 0.02f);
    }
    return trace;
}

TEST(Determinism, SameSeedAndInputsGiveTheSameRun) {
    const auto first = PlayOnce(99);
    // Guards the comparison below: two empty traces would be equal as well. Thirty shards leaving
    // one line each give at least 30.
    ASSERT_GE(first.size(), 30u);
    EXPECT_EQ(first, PlayOnce(99));
    EXPECT_NE(first, PlayOnce(100));
}

} // namespace
} // namespace hailstone
