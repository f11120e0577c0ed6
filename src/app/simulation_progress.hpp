// The balance simulator's progress bar on stderr: seeds done, game hours simulated, game hours per
// core-hour of processor time, time left. On
// a terminal it redraws one line; elsewhere (a log, a test) it writes a line whenever a seed ends
// and at every tenth of the game time.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace hailstone {

// "N game hours per core-hour": game time played for each hour of processor time it took.
std::string ThroughputText(double gameHours, double cpuSeconds);

class SimulationProgress {
public:
    SimulationProgress(std::ostream& out, bool terminal, int seeds, int64_t minutesPerGame);

    // Whether Update would show the state now; the caller measures processor time only then.
    bool Due(int seedsDone, int64_t minutesPlayed, double wallSeconds) const;
    // Shows the state if it changed enough since last shown; `wallSeconds` since the start,
    // `cpuSeconds` the processor time of the games so far (0: not known).
    void Update(int seedsDone, int64_t minutesPlayed, double wallSeconds, double cpuSeconds);
    // Shows the final state and ends the line.
    void Finish(int seedsDone, int64_t minutesPlayed, double wallSeconds, double cpuSeconds);

    // The bar as text, without line control.
    std::string Line(int seedsDone, int64_t minutesPlayed, double wallSeconds,
                     double cpuSeconds) const;

private:
    int64_t Tenth(int64_t minutesPlayed) const; // tenths of all the game time played
    void Show(const std::string& line);

    std::ostream& out_;
    bool terminal_;
    int seeds_;
    int64_t totalMinutes_;
    int shownSeeds_ = -1;
    int64_t shownTenth_ = -1;
    double shownAt_ = -1.0;
    std::string shownLine_;
};

} // namespace hailstone
