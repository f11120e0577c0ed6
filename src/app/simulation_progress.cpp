/*
 * Builds and shows the status line of a running simulation. Update asks Due whether the state is
 * worth showing, remembers it as the new point of comparison and passes the text from Line to
 * Show; Finish skips that test, so the last state is not lost to the redraw limit. Line depends on
 * its arguments and the totals set at construction, not on what was shown before.
 */
#include "app/simulation_progress.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace hailstone {

namespace {

constexpr int kBarWidth = 24;
constexpr double kRedrawSeconds = 0.25; // on a terminal

// Rounds up to whole seconds, so a remainder of 0.3 s still reads 0:01. Minutes are not split into
// hours: 3700 s gives "61:40".
std::string Clock(double seconds) {
    const auto whole = static_cast<int64_t>(std::ceil(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(whole / 60),
                  static_cast<long long>(whole % 60));
    return text;
}

} // namespace

std::string ThroughputText(double gameHours, double cpuSeconds) {
    char text[96];
    // 120 game hours in 1800 s of processor time give 120 * 3600 / 1800 = 240. Zero processor time
    // gives 0 instead of a division by zero.
    std::snprintf(text, sizeof text, "%.0f game hours per core-hour",
                  cpuSeconds > 0.0 ? gameHours * 3600.0 / cpuSeconds : 0.0);
    return text;
}

SimulationProgress::SimulationProgress(std::ostream& out, bool terminal, int seeds,
                                       int64_t minutesPerGame)
    : out_(out), terminal_(terminal), seeds_(seeds), totalMinutes_(seeds * minutesPerGame) {}

std::string SimulationProgress::Line(int seedsDone, int64_t minutesPlayed, double wallSeconds,
                                     double cpuSeconds) const {
    // A simulation with no game time counts as fully done, which also avoids dividing by zero.
    const double done =
        totalMinutes_ > 0 ? static_cast<double>(minutesPlayed) / static_cast<double>(totalMinutes_)
                          : 1.0;
    // The cast drops the fraction, so the last cell fills only at 100%: 0.99 * 24 = 23.76 shows 23
    // cells. The clamp keeps both string lengths below from going negative.
    const int filled = std::clamp(static_cast<int>(done * kBarWidth), 0, kBarWidth);
    char hours[96];
    std::snprintf(hours, sizeof hours, "%.1f of %.1f game hours",
                  static_cast<double>(minutesPlayed) / 60.0,
                  static_cast<double>(totalMinutes_) / 60.0);
    std::string line = "[" + std::string(static_cast<size_t>(filled), '#') +
                       std::string(static_cast<size_t>(kBarWidth - filled), '.') + "] " +
                       std::to_string(seedsDone) + "/" + std::to_string(seeds_) + " seeds done, " +
                       hours + ", ";
    if (minutesPlayed > 0 && cpuSeconds > 0.0) {
        line += ThroughputText(static_cast<double>(minutesPlayed) / 60.0, cpuSeconds) + ", ";
    }
    // This test comes first so that an empty simulation reads as done, not as unknown. The last
    // branch then has minutes above zero, so its division by `done` is sound.
    if (minutesPlayed >= totalMinutes_) {
        line += "done in " + Clock(wallSeconds);
    } else if (minutesPlayed == 0) {
        line += "time left not known yet";
    } else {
        // Assumes the rest goes at the average pace so far: 30 s at a quarter done gives 30 * 0.75
        // / 0.25 = 90, shown as "about 1:30 left".
        line += "about " + Clock(wallSeconds * (1.0 - done) / done) + " left";
    }
    return line;
}

void SimulationProgress::Show(const std::string& line) {
    shownLine_ = line;
    if (terminal_) {
        // The carriage return goes back to the start of the line, and the escape sequence erases
        // what a longer previous line left behind its end.
        out_ << "\r" << line << "\x1b[K";
    } else {
        out_ << line << "\n";
    }
    out_.flush();
}

// Integer division gives steps from 0 to 10: 59 of 100 minutes is 5. An empty simulation is at 10
// from the start.
int64_t SimulationProgress::Tenth(int64_t minutesPlayed) const {
    return totalMinutes_ > 0 ? minutesPlayed * 10 / totalMinutes_ : 10;
}

bool SimulationProgress::Due(int seedsDone, int64_t minutesPlayed, double wallSeconds) const {
    // The fields start at -1, so the first call is due in both modes. A change in finished seeds
    // is shown at once, even within the redraw interval.
    const bool due = terminal_ ? wallSeconds - shownAt_ >= kRedrawSeconds || shownAt_ < 0
                               : Tenth(minutesPlayed) != shownTenth_;
    return due || seedsDone != shownSeeds_;
}

void SimulationProgress::Update(int seedsDone, int64_t minutesPlayed, double wallSeconds,
                                double cpuSeconds) {
    if (!Due(seedsDone, minutesPlayed, wallSeconds)) {
        return;
    }
    shownSeeds_ = seedsDone;
    shownTenth_ = Tenth(minutesPlayed);
    shownAt_ = wallSeconds;
    Show(Line(seedsDone, minutesPlayed, wallSeconds, cpuSeconds));
}

void SimulationProgress::Finish(int seedsDone, int64_t minutesPlayed, double wallSeconds,
                                double cpuSeconds) {
    // Away from a terminal, Update may already have written this very line, and it is not repeated
    // in the log.
    if (const std::string line = Line(seedsDone, minutesPlayed, wallSeconds, cpuSeconds);
        terminal_ || line != shownLine_) {
        Show(line);
    }
    if (terminal_) {
        out_ << "\n";
    }
}

} // namespace hailstone
