#include "engine/core/frame_profile.hpp"

#include <chrono>

namespace hailstone {

namespace {

double MeasureSecondsPerTick() {
#if defined(__x86_64__) || defined(__i386__)
    // The counter against the steady clock over a few milliseconds: a rate good to about one part
    // in a thousand, far finer than the phases' own spread from frame to frame.
    constexpr auto kSpan = std::chrono::milliseconds(5);
    const auto clockStart = std::chrono::steady_clock::now();
    const PhaseClock::Ticks tickStart = PhaseClock::Now();
    auto clockNow = clockStart;
    while (clockNow - clockStart < kSpan) {
        clockNow = std::chrono::steady_clock::now();
    }
    const PhaseClock::Ticks ticks = PhaseClock::Now() - tickStart;
    const double seconds = std::chrono::duration<double>(clockNow - clockStart).count();
    return ticks > 0 ? seconds / static_cast<double>(ticks) : 0.0;
#else
    return static_cast<double>(std::chrono::steady_clock::period::num) /
           static_cast<double>(std::chrono::steady_clock::period::den);
#endif
}

} // namespace

double PhaseClock::SecondsPerTick() {
    static const double secondsPerTick = MeasureSecondsPerTick();
    return secondsPerTick;
}

} // namespace hailstone
