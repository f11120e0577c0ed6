// The balance simulator's progress bar on stderr: seeds done, game hours simulated, time left. On
// a terminal it redraws one line; elsewhere (a log, a test) it writes a line whenever a seed ends
// and at every tenth of the game time.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace hailstone {

class SimulationProgress {
public:
    SimulationProgress(std::ostream& out, bool terminal, int seeds, int64_t minutesPerGame);

    // Shows the state if it changed enough since last shown; `wallSeconds` since the start.
    void Update(int seedsDone, int64_t minutesPlayed, double wallSeconds);
    // Shows the final state and ends the line.
    void Finish(int seedsDone, int64_t minutesPlayed, double wallSeconds);

    // The bar as text, without line control.
    std::string Line(int seedsDone, int64_t minutesPlayed, double wallSeconds) const;

private:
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
