/*
 * Checks the simulator's progress display, first the text of single lines and then how often lines
 * are written. Line is called with finished seeds, game minutes, elapsed seconds and processor
 * seconds, so no real time passes. Update and Finish write to a string stream, as a log or as a
 * terminal.
 */
#include "app/simulation_progress.hpp"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace hailstone {
namespace {

TEST(SimulationProgress, TheBarShowsSeedsGameHoursThroughputAndTimeLeft) {
    std::ostringstream out;
    const SimulationProgress progress(out, false, 4, 120); // 8 game hours in all
    EXPECT_EQ(progress.Line(0, 0, 0.0, 0.0),
              "[........................] 0/4 seeds done, 0.0 of 8.0 game hours, "
              "time left not known yet");
    // One of four seeds fills 6 of 24 cells. 120 minutes took 30 s, so the other 360 need 90 s, or
    // 1:30. Zero processor time leaves the throughput out.
    EXPECT_EQ(progress.Line(1, 120, 30.0, 0.0),
              "[######..................] 1/4 seeds done, 2.0 of 8.0 game hours, about 1:30 left");
    // 2 game hours in 9 s of processor time: 800 per core-hour.
    EXPECT_EQ(progress.Line(1, 120, 30.0, 9.0),
              "[######..................] 1/4 seeds done, 2.0 of 8.0 game hours, 800 game hours "
              "per core-hour, about 1:30 left");
    EXPECT_EQ(progress.Line(4, 480, 125.0, 36.0),
              "[########################] 4/4 seeds done, 8.0 of 8.0 game hours, 800 game hours "
              "per core-hour, done in 2:05");
}

TEST(SimulationProgress, ALogGetsALinePerSeedAndTenthATerminalOneRedrawnLine) {
    std::ostringstream log;
    SimulationProgress toLog(log, false, 2, 100);
    for (int64_t minutes = 0; minutes <= 200; ++minutes) {
        // The total is 200 minutes, so a new tenth begins every 20; the other updates must write
        // nothing.
        toLog.Update(minutes >= 100 ? 1 : 0, minutes, static_cast<double>(minutes), 0.0);
    }
    toLog.Finish(2, 200, 200.0, 0.0);
    std::istringstream lines(log.str());
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        ++count;
    }
    // Tenths 0 to 10 (the first seed ends with the fifth), then the finish with the last seed.
    EXPECT_EQ(count, 11 + 1) << log.str();

    std::ostringstream terminal;
    SimulationProgress onTerminal(terminal, true, 2, 100);
    onTerminal.Update(0, 0, 0.0, 0.0);
    onTerminal.Update(0, 1, 0.1, 0.0); // too soon to redraw
    onTerminal.Update(0, 2, 0.3, 0.0);
    onTerminal.Finish(2, 200, 1.0, 0.0);
    const std::string shown = terminal.str();
    // One carriage return each for the first update, the one at 0.3 s and the finish.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\r'), 3) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << "one line, ended at the finish";
    EXPECT_NE(shown.find("\x1b[K"), std::string::npos) << "each redraw clears the rest of the line";
}

} // namespace
} // namespace hailstone
