/*
 * Turns a batch of simulated games, and the figures already worked out from it, into one plain
 * text. A single stream is filled from top to bottom: the batch and its seeds, the hours played,
 * the times to each level, the game overs and the money stalls. Apart from counting and rounding,
 * numbers are printed as given.
 */
#include "app/simulation_summary.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <sstream>

namespace hailstone {

namespace {

// Rounds to a fixed number of decimals: 2.26 with one decimal gives "2.3". A text beyond 63
// characters is cut, not written past the buffer.
std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

int CompleteRuns(const SimulationResults& results) {
    int complete = 0;
    for (const SeedRun& run : results.runs) {
        complete += results.Complete(run) ? 1 : 0;
    }
    return complete;
}

} // namespace

std::string SimulationSummary(const SimulationResults& results, const SimulationFigures& figures,
                              const std::string& origin) {
    std::ostringstream out;
    const auto seeds = static_cast<int>(results.runs.size());
    const std::string ofSeeds = " of " + std::to_string(seeds) + " seeds";
    // The games are by seed, one after the other.
    const uint64_t firstSeed = results.runs.empty() ? 1 : results.runs.front().seed;
    // The last seed is the first plus the count less one: 200 games from seed 1 end at seed 200.
    // With no runs the first seed is 1, which keeps this unsigned sum at 0 instead of wrapping
    // round.
    out << "Balance simulation: " << seeds << " games with the built-in player, seeds " << firstSeed
        << " to " << firstSeed + static_cast<uint64_t>(seeds) - 1 << ", " << Fixed(results.hours, 2)
        << " game hours each, from " << origin << ".\n";
    const int complete = CompleteRuns(results);
    if (complete == seeds) {
        out << "All games played to the end: " << Fixed(figures.gameHoursPlayed, 2)
            << " game hours in all.\n";
    } else {
        out << "Stopped early: " << complete << ofSeeds << " played to the end; "
            << Fixed(figures.gameHoursPlayed, 2)
            << " game hours in all. The figures cover what was played.\n";
    }

    out << "\nMedian game time to reach a level (game minutes):\n";
    for (const TimeToLevel& time : figures.timesToLevel) {
        // One-digit levels get an extra space, so that levels 5 and 12 line up.
        out << "  level " << time.level << (time.level < 10 ? " " : "") << "  ";
        // An infinite median would otherwise print as "inf".
        if (std::isinf(time.medianMinute)) {
            out << "not reached by half the seeds";
        } else {
            out << Fixed(time.medianMinute, 1) << " min";
        }
        out << " (reached by " << time.reached << ofSeeds << ")\n";
    }

    const Spread& bySeed = figures.gameOversPerHourBySeed;
    out << "\nGame overs: " << Fixed(figures.gameOversPerHour, 1)
        << " per game hour over all games";
    // Without a median per seed (NaN) the bracket is left out.
    if (!std::isnan(bySeed.median)) {
        out << " (per seed: median " << Fixed(bySeed.median, 1) << ", 10-90 % "
            << Fixed(bySeed.p10, 1) << " to " << Fixed(bySeed.p90, 1) << ")";
    }
    out << ".\n";

    out << "\nWhere money stalls: stretches of " << kStallMinutes
        << " game minutes or more in which the money held reaches no new high, by the level "
           "they begin at:\n";
    if (figures.moneyStalls.empty()) {
        out << "  none: money held kept reaching new highs in every game.\n";
    }
    for (const MoneyStall& stall : figures.moneyStalls) {
        out << "  level " << stall.level << (stall.level < 10 ? " " : "") << "  " << stall.seeds
            << ofSeeds << ", median " << Fixed(stall.medianMinutes, 0) << " min from about minute "
            << stall.firstMinute << "\n";
    }
    return out.str();
}

} // namespace hailstone
