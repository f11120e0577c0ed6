// The scene's routines and delayed calls, resumed in the scene's routine phases.
#pragma once

#include "engine/core/routine.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hailstone {

class Component;
class Scene;

// Routines run in the order they were started. The scheduler walks its lists by index and holds
// no reference across a resume, so a routine may start or stop routines, its own included. A
// stopped routine's frame is destroyed once it is not running.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Scene& scene) : scene_(&scene) {}

    void Start(Component& owner, Routine routine);
    void Stop(Component& owner);
    void AddDelayedCall(Component& owner, std::function<void()> call, float seconds);
    void CancelDelayedCalls(Component& owner);

    // The routine phase: routines waiting one frame or seconds, then delayed calls.
    void ResumeFrameWaits();
    // The end-of-frame phase.
    void ResumeEndOfFrameWaits();

    // Ends every routine and drops every delayed call (the scene is going away).
    void Clear();
    // Destroys the frames of finished and stopped routines; not while a routine runs.
    void Sweep();

    // Routines not finished or stopped.
    std::size_t RoutineCount() const;
    std::size_t DelayedCallCount() const { return delayedCalls_.size(); }

private:
    struct Slot {
        Routine routine;
        std::weak_ptr<Component> owner;
        const Component* ownerIdentity = nullptr; // compared, never dereferenced
        double wakeTime = 0.0;
        std::int64_t suspendedInFrame = 0;
        std::uint64_t sequence = 0; // order of suspension, to skip waits made during a phase
        // What it waits for, copied from its promise when it suspended: the walks of every
        // frame read the slot, not the routine's own frame.
        WaitKind wait = WaitKind::None;
        bool running = false;
        bool stopped = false;
    };
    struct DelayedCall {
        std::function<void()> call;
        std::weak_ptr<Component> owner;
        const Component* ownerIdentity = nullptr;
        double dueTime = 0.0;
        std::int64_t askedInFrame = 0;
    };

    // Resumes slot `index`, records its next wait and reports an escaped exception.
    void Resume(std::size_t index);
    bool Due(const Slot& slot) const;

    Scene* scene_; // the scene owns the scheduler
    std::vector<Slot> slots_;
    std::vector<DelayedCall> delayedCalls_;
    std::uint64_t nextSequence_ = 1;
    // A slot was stopped (or ended) since the last sweep.
    bool sweepDue_ = false;
    // A routine suspended to wait for the end of a frame since the last end-of-frame phase.
    bool anyEndOfFrameWait_ = false;
};

} // namespace hailstone
