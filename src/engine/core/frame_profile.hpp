// Where a frame's time goes: the scene's phases, timed when a profile is attached to the scene.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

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

// The clock the phases are timed with. A frame of the headless game takes about 12 µs and is
// timed in a dozen phases: read through the system clock (tens of nanoseconds a read here), the
// profile would add a good part of what it reports. Where the processor has a time-stamp counter
// (a few nanoseconds a read) its ticks are used, at a rate measured once against the steady clock.
class PhaseClock {
public:
    using Ticks = std::uint64_t;

    static Ticks Now() {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        return static_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
    }
    // Measured at the first call (a few milliseconds), when the first profile is made.
    static double SecondsPerTick();
};

// Seconds spent in each phase since the last Reset. Filled only while attached to a scene.
struct FrameProfile {
    using Clock = std::chrono::steady_clock;

    std::array<double, kFramePhaseCount> seconds{};

    FrameProfile() { PhaseClock::SecondsPerTick(); } // measured before any phase is timed

    double& operator[](FramePhase phase) { return seconds[static_cast<std::size_t>(phase)]; }
    double operator[](FramePhase phase) const { return seconds[static_cast<std::size_t>(phase)]; }
    void Reset() { seconds.fill(0.0); }

    // Phases that follow one another are timed as laps, with one clock read where one ends and
    // the next begins instead of two. Each read (about 12 ns on a virtual machine) is time the
    // profile adds to what it reports; a headless frame reads the clock about 13 times instead
    // of 20. Mark starts the first lap; Lap adds the time since the last mark to `phase`.
    void Mark() { lapStart_ = PhaseClock::Now(); }
    void Lap(FramePhase phase) {
        const PhaseClock::Ticks now = PhaseClock::Now();
        (*this)[phase] += static_cast<double>(now - lapStart_) * PhaseClock::SecondsPerTick();
        lapStart_ = now;
    }
    double Total() const {
        double total = 0.0;
        for (const double phase : seconds) {
            total += phase;
        }
        return total;
    }

private:
    PhaseClock::Ticks lapStart_ = 0;
};

// The laps of a profile that may be null: then the clock is not read.
inline void MarkPhase(FrameProfile* profile) {
    if (profile != nullptr) {
        profile->Mark();
    }
}
inline void LapPhase(FrameProfile* profile, FramePhase phase) {
    if (profile != nullptr) {
        profile->Lap(phase);
    }
}

// Adds the time from its making to its end to one phase of `profile`; does nothing, not even
// read the clock, when `profile` is null.
class PhaseTimer {
public:
    PhaseTimer(FrameProfile* profile, FramePhase phase) : profile_(profile), phase_(phase) {
        if (profile_ != nullptr) {
            started_ = PhaseClock::Now();
        }
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;
    ~PhaseTimer() {
        if (profile_ != nullptr) {
            (*profile_)[phase_] +=
                static_cast<double>(PhaseClock::Now() - started_) * PhaseClock::SecondsPerTick();
        }
    }

private:
    FrameProfile* profile_;
    FramePhase phase_;
    PhaseClock::Ticks started_ = 0;
};

} // namespace hailstone
