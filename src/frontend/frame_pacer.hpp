// Keeps the window at the scene's target frame rate by sleeping, and measures the frame time.
#pragma once

#include <chrono>

namespace hailstone {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // A target of 0 or less means "as fast as the machine draws".
    void SetTargetFrameRate(int framesPerSecond);
    int TargetFrameRate() const { return targetFrameRate_; }

    // How long to sleep at `now`, the end of a frame's work, so that frames start one period
    // apart. A frame that ran late is not made up for with a burst of short frames: the schedule
    // starts again from `now`.
    Clock::duration SleepTime(Clock::time_point now);

    // Sleeps for SleepTime(now).
    void Wait();

    // Records the start of a frame and gives the real seconds since the previous one (0 for the
    // first frame).
    float BeginFrame(Clock::time_point now);

    // The frame time in milliseconds, smoothed over the last second or so; for the frame-time
    // display.
    float SmoothedFrameMilliseconds() const { return smoothedMilliseconds_; }

private:
    int targetFrameRate_ = 0;
    bool scheduled_ = false;
    Clock::time_point nextFrame_{};
    bool started_ = false;
    Clock::time_point lastFrame_{};
    float smoothedMilliseconds_ = 0;
};

} // namespace hailstone
