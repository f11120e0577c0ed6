#include "engine/core/routine_scheduler.hpp"

#include "engine/core/log.hpp"
#include "engine/scene.hpp"

#include <algorithm>
#include <string>

namespace hailstone {

namespace {

// Game time is a sum of float frame deltas: 100 frames of 0.02 s fall a hair short of 2 s. A wait
// counts as over within this margin, far below any frame length.
constexpr double kTimeTolerance = 1e-5;

} // namespace

void RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid() || routine.Done()) {
        return;
    }
    if (!owner.Object().ActiveInHierarchy()) {
        Log::Error("StartRoutine: " + owner.TypeName() + " on \"" + owner.Object().name +
                   "\" is inactive; the routine was not started");
        return;
    }
    Slot slot;
    slot.routine = std::move(routine);
    slot.owner = owner.self_; // a copy of the component's own handle: no owner made and dropped
    slot.ownerIdentity = &owner;
    owner.mayHaveRoutines_ = true;
    slots_.push_back(std::move(slot));
    Resume(slots_.size() - 1);
}

void RoutineScheduler::Stop(Component& owner) {
    // Every deactivated or removed component stops its routines; most never had one.
    if (!owner.mayHaveRoutines_) {
        return;
    }
    owner.mayHaveRoutines_ = false;
    for (Slot& slot : slots_) {
        if (slot.ownerIdentity == &owner && !slot.stopped) {
            slot.stopped = true;
            sweepDue_ = true;
        }
    }
}

void RoutineScheduler::AddDelayedCall(Component& owner, std::function<void()> call, float seconds) {
    if (!call) {
        return;
    }
    const GameTime& time = scene_->time;
    owner.mayHaveDelayedCalls_ = true;
    delayedCalls_.push_back({.call = std::move(call),
                             .owner = owner.self_,
                             .ownerIdentity = &owner,
                             .dueTime = time.time + std::max(0.0f, seconds),
                             .askedInFrame = time.frameCount});
}

void RoutineScheduler::CancelDelayedCalls(Component& owner) {
    if (!owner.mayHaveDelayedCalls_) {
        return;
    }
    owner.mayHaveDelayedCalls_ = false;
    // Marked, not erased: the list may be being walked.
    for (DelayedCall& delayed : delayedCalls_) {
        if (delayed.ownerIdentity == &owner) {
            delayed.call = nullptr;
        }
    }
}

void RoutineScheduler::Resume(std::size_t index) {
    Routine::Handle handle = slots_[index].routine.GetHandle();
    slots_[index].running = true;
    handle.promise().wait = WaitKind::None;
    handle.resume();
    // The routine may have started others: the vector may have moved.
    Slot& slot = slots_[index];
    slot.running = false;
    Routine::promise_type& promise = handle.promise();
    if (promise.failure) {
        const std::exception_ptr failure = std::exchange(promise.failure, nullptr);
        if (const auto owner = slot.owner.lock()) {
            scene_->ReportFailure(*owner, "routine", failure);
        } else {
            Log::Error("a routine of a removed component threw");
        }
        slot.stopped = true;
        sweepDue_ = true;
    }
    if (handle.done()) {
        slot.stopped = true;
        sweepDue_ = true;
        return;
    }
    slot.suspendedInFrame = scene_->time.frameCount;
    slot.sequence = nextSequence_++;
    slot.wait = promise.wait;
    anyEndOfFrameWait_ = anyEndOfFrameWait_ || slot.wait == WaitKind::EndOfFrame;
    if (promise.wait == WaitKind::Seconds) {
        slot.wakeTime = scene_->time.time + std::max(0.0f, promise.waitSeconds);
    }
}

bool RoutineScheduler::Due(const Slot& slot) const {
    const GameTime& time = scene_->time;
    if (slot.suspendedInFrame >= time.frameCount) {
        return false;
    }
    switch (slot.wait) {
    case WaitKind::Seconds:
        return time.time + kTimeTolerance >= slot.wakeTime;
    case WaitKind::EndOfFrame:
        return false;
    case WaitKind::None:
    case WaitKind::NextFrame:
        return true;
    }
    return false;
}

void RoutineScheduler::ResumeFrameWaits() {
    // Routines that suspend during this phase wait for a later frame.
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots_[i];
        // The slot's own fields first: the owner's control block is elsewhere in memory.
        if (slot.stopped || slot.running || !Due(slot) || slot.owner.expired()) {
            continue;
        }
        Resume(i);
    }
    Sweep();

    const GameTime& time = scene_->time;
    const std::size_t callCount = delayedCalls_.size();
    for (std::size_t i = 0; i < callCount; ++i) {
        DelayedCall& delayed = delayedCalls_[i];
        if (!delayed.call || delayed.askedInFrame >= time.frameCount ||
            time.time + kTimeTolerance < delayed.dueTime) {
            continue;
        }
        const std::function<void()> call = std::exchange(delayed.call, nullptr);
        if (const auto owner = delayed.owner.lock()) {
            scene_->Call(*owner, "delayed call", call);
        }
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& delayed) {
        return !delayed.call || delayed.owner.expired();
    });
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    if (!anyEndOfFrameWait_) {
        return;
    }
    // Set again by any routine that suspends to wait for the end of a frame from now on.
    anyEndOfFrameWait_ = false;
    const std::uint64_t phaseStart = nextSequence_;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = slots_[i];
        if (slot.stopped || slot.running || slot.wait != WaitKind::EndOfFrame ||
            slot.sequence >= phaseStart || slot.owner.expired()) {
            continue;
        }
        Resume(i);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A component's routines are stopped before it goes, so only a stop makes work here.
    if (!sweepDue_) {
        return;
    }
    sweepDue_ = false;
    std::erase_if(slots_, [this](const Slot& slot) {
        if (slot.running) {
            sweepDue_ = sweepDue_ || slot.stopped; // destroyed once it is back
            return false;
        }
        return slot.stopped || slot.owner.expired();
    });
}

void RoutineScheduler::Clear() {
    slots_.clear();
    delayedCalls_.clear();
    sweepDue_ = false;
    anyEndOfFrameWait_ = false;
}

std::size_t RoutineScheduler::RoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(),
                      [](const Slot& slot) { return !slot.stopped && !slot.owner.expired(); }));
}

} // namespace hailstone
