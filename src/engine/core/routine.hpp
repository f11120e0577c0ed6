// Resumable routines: C++20 coroutines that the scene resumes after their waits.
//
//   Routine Block::Blink() {
//       sprite->color = red;
//       co_await WaitSeconds{0.5f};
//       sprite->color = white;
//   }
//   ... StartRoutine(Blink());   // runs up to the first co_await at once, inside this call
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace hailstone {

enum class WaitKind {
    None,       // running, or finished
    Seconds,    // game seconds, scaled by the time scale; never ends at time scale 0
    NextFrame,  // resumed in the next frame's routine phase, never in the frame that asked
    EndOfFrame, // resumed after this frame's routine phase, before the removal flush
};

// The handle of a routine's coroutine frame; move-only, and destroying it ends the routine. A
// routine does nothing until given to Component::StartRoutine.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float waitSeconds = 0.0f;
        // An exception that escaped the routine's body; the scheduler logs it.
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle GetHandle() const { return handle_; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }

    Handle handle_;
};

namespace detail {

// The awaiters only record the request; the scheduler turns it into a due time when the routine
// has suspended, so no awaiter needs to know the scene.
struct WaitRequest {
    WaitKind kind;
    float seconds = 0.0f;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) const noexcept {
        routine.promise().wait = kind;
        routine.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

} // namespace detail

// Waits `seconds` of game time (scaled). At least until the next frame, even for 0.
struct WaitSeconds {
    float seconds = 0.0f;
    detail::WaitRequest operator co_await() const { return {WaitKind::Seconds, seconds}; }
};

// Waits until the routine phase of the next frame.
struct WaitNextFrame {
    detail::WaitRequest operator co_await() const { return {WaitKind::NextFrame}; }
};

// Waits until the end of this frame: after every frame step and every other routine of the frame,
// before removed objects are destroyed.
struct WaitEndOfFrame {
    detail::WaitRequest operator co_await() const { return {WaitKind::EndOfFrame}; }
};

} // namespace hailstone
