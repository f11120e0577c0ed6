// The figures the balance simulator draws from its games: the spread over seeds of the level and
// the money minute by minute, the time each level takes, game overs over time and where money
// stalls. The summary and the plots both read them.
#pragma once

#include "app/simulation_results.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace hailstone {

// Percentiles over the seeds, interpolated between neighbouring values.
struct Spread {
    double p10 = 0.0;
    double median = 0.0;
    double p90 = 0.0;
};

// `values` need not be sorted; `fraction` in [0, 1]. Infinity sorts last, so a median of times
// where most seeds never got there is infinite.
double Percentile(std::vector<double> values, double fraction);
Spread SpreadOf(const std::vector<double>& values);

struct MinuteFigures {
    int64_t minute = 0;
    int seeds = 0; // seeds that played this minute
    Spread level;
    Spread money;
    std::array<double, kUpgradeTracks.size()> trackMedians{};
};

struct LevelDuration {
    int32_t level = 0;
    int seeds = 0; // seeds that reached both this level and the next
    Spread minutes;
};

struct TimeToLevel {
    int32_t level = 0;
    int reached = 0;     // seeds that reached it
    double medianMinute; // infinite when half the seeds or more never did
};

struct GameOverRate {
    int64_t fromMinute = 0;
    int64_t toMinute = 0;
    double perHour = 0.0; // mean over the seeds that played the whole span
};

// A stretch of game time in which one seed's money held reached no new high.
struct MoneyStall {
    int32_t level = 0; // the level at its start
    int seeds = 0;     // seeds that stalled at this level
    double medianMinutes = 0.0;
    int64_t firstMinute = 0; // median minute the stalls began
};

struct SimulationFigures {
    std::vector<MinuteFigures> minutes;
    std::vector<LevelDuration> levelDurations;
    std::vector<TimeToLevel> timesToLevel; // for the levels the summary names
    std::vector<GameOverRate> gameOverRates;
    double gameOversPerHour = 0.0; // over all game time played
    Spread gameOversPerHourBySeed;
    std::vector<MoneyStall> moneyStalls; // by level
    double gameHoursPlayed = 0.0;
};

// Minutes without a new high of money before they count as a stall.
inline constexpr int64_t kStallMinutes = 10;
// The levels whose median time the summary gives.
inline constexpr std::array<int32_t, 4> kSummaryLevels = {5, 10, 20, 30};

SimulationFigures ComputeFigures(const SimulationResults& results);

} // namespace hailstone
