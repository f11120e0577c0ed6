#include "frontend/frame_pacer.hpp"

#include <thread>

namespace hailstone {

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond != targetFrameRate_) {
        targetFrameRate_ = framesPerSecond;
        scheduled_ = false;
    }
}

FramePacer::Clock::duration FramePacer::SleepTime(Clock::time_point now) {
    if (targetFrameRate_ <= 0) {
        scheduled_ = false;
        return Clock::duration::zero();
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / targetFrameRate_));
    if (!scheduled_ || now >= nextFrame_) {
        scheduled_ = true;
        nextFrame_ = now + period;
        return Clock::duration::zero();
    }
    const auto sleep = nextFrame_ - now;
    nextFrame_ += period;
    return sleep;
}

void FramePacer::Wait() {
    const auto sleep = SleepTime(Clock::now());
    if (sleep > Clock::duration::zero()) {
        std::this_thread::sleep_for(sleep);
    }
}

float FramePacer::BeginFrame(Clock::time_point now) {
    if (!started_) {
        started_ = true;
        lastFrame_ = now;
        return 0;
    }
    const float seconds = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    const float milliseconds = seconds * 1000.0f;
    // An exponential average: each frame weighs about as much as a tenth of the recent ones, so
    // the figure is steady enough to read and still follows a change within a second.
    smoothedMilliseconds_ =
        smoothedMilliseconds_ == 0
            ? milliseconds
            : smoothedMilliseconds_ + (milliseconds - smoothedMilliseconds_) * 0.1f;
    return seconds;
}

} // namespace hailstone
