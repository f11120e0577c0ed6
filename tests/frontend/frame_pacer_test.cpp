#include "frontend/frame_pacer.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacer, SleepsTheRestOfEachPeriodAndDoesNotCatchUpAfterALateFrame) {
    FramePacer pacer;
    pacer.SetTargetFrameRate(250); // 4 ms a frame
    const Clock::time_point start{};
    // The first frame starts the schedule.
    EXPECT_EQ(pacer.SleepTime(start), 0ms);
    // A frame whose work took 1 ms sleeps 3 ms, to the next 4 ms mark.
    EXPECT_EQ(pacer.SleepTime(start + 1ms), 3ms);
    // The schedule is kept from the marks, not from the wake-up: waking 0.5 ms late still aims at 8
    // ms.
    EXPECT_EQ(pacer.SleepTime(start + 4500us + 1ms), 2500us);
    // A frame that ends 10 ms late does not sleep, and the next mark is a period after it.
    EXPECT_EQ(pacer.SleepTime(start + 22ms), 0ms);
    EXPECT_EQ(pacer.SleepTime(start + 23ms), 3ms);
}

TEST(FramePacer, NoTargetMeansNoSleep) {
    FramePacer pacer;
    for (int target : {0, -1}) {
        pacer.SetTargetFrameRate(target);
        EXPECT_EQ(pacer.SleepTime(Clock::time_point{}), 0ms);
        EXPECT_EQ(pacer.SleepTime(Clock::time_point{} + 1ms), 0ms);
    }
}

TEST(FramePacer, MeasuresFrameTimeFromFrameStarts) {
    FramePacer pacer;
    const Clock::time_point start{};
    EXPECT_EQ(pacer.BeginFrame(start), 0.0f);
    EXPECT_FLOAT_EQ(pacer.BeginFrame(start + 20ms), 0.02f);
    EXPECT_FLOAT_EQ(pacer.SmoothedFrameMilliseconds(), 20.0f);
    for (int i = 2; i < 200; ++i) {
        pacer.BeginFrame(start + 20ms + (i - 1) * 10ms);
    }
    EXPECT_NEAR(pacer.SmoothedFrameMilliseconds(), 10.0f, 0.01f);
}

} // namespace
} // namespace hailstone
