// Where a frame's time goes: the scene's phases, timed when a profile is attached to the scene.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string_view>

namespace hailstone {

// The phases of Scene::Frame, plus the two a runner around it adds. Box2D's own step is one of
// them, so everything else is what the game and the engine add to the physics.
enum class FramePhase : std::size_t {
    Starts,         // OnStart calls
    FixedStepCalls, // every OnFixedStep
    BodySync,       // bodies and colliders brought up to date with their objects
    Box2DStep,      // b2World::Step alone
    AfterStep,      // dynamic bodies move their objects back; the trigger overlap pass
    Contacts,       // contact dispatch
    Pointer,        // pointer events
    FrameCalls,     // every OnFrame
    Routines,       // routines and delayed calls
    Removals,       // the removal flush
    Runner,         // what drives the scene from outside: the built-in player, a window
    Count
};

constexpr std::size_t kFramePhaseCount = static_cast<std::size_t>(FramePhase::Count);

constexpr std::string_view FramePhaseName(FramePhase phase) {
    constexpr std::array<std::string_view, kFramePhaseCount> names = {
        "starts",  "fixed step calls", "body sync", "Box2D step", "after step", "contacts",
        "pointer", "frame calls",      "routines",  "removals",   "runner"};
    return names[static_cast<std::size_t>(phase)];
}

// Seconds spent in each phase since the last Reset. Filled only while attached to a scene.
struct FrameProfile {
    using Clock = std::chrono::steady_clock;

    std::array<double, kFramePhaseCount> seconds{};

    double& operator[](FramePhase phase) { return seconds[static_cast<std::size_t>(phase)]; }
    double operator[](FramePhase phase) const { return seconds[static_cast<std::size_t>(phase)]; }
    void Reset() { seconds.fill(0.0); }
    double Total() const {
        double total = 0.0;
        for (const double phase : seconds) {
            total += phase;
        }
        return total;
    }
};

// Adds the time from its making to its end to one phase of `profile`; does nothing, not even
// read the clock, when `profile` is null.
class PhaseTimer {
public:
    PhaseTimer(FrameProfile* profile, FramePhase phase) : profile_(profile), phase_(phase) {
        if (profile_ != nullptr) {
            started_ = FrameProfile::Clock::now();
        }
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;
    ~PhaseTimer() {
        if (profile_ != nullptr) {
            (*profile_)[phase_] +=
                std::chrono::duration<double>(FrameProfile::Clock::now() - started_).count();
        }
    }

private:
    FrameProfile* profile_;
    FramePhase phase_;
    FrameProfile::Clock::time_point started_;
};

} // namespace hailstone
