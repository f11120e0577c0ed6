// What the balance simulator gathered from its games, and its two CSV files.
#pragma once

#include "app/simulation_records.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

namespace hailstone {

// One seed's game as far as it got.
struct SeedRun {
    uint64_t seed = 0;
    std::vector<GameSample> samples;  // minute 1, 2, ... in order
    std::vector<LevelReached> levels; // in the order reached
    std::optional<GameEnd> end;       // empty when the game ended without saying so

    // Adds one record as the game reported it.
    void Add(const GameRecord& record);
};

struct SimulationResults {
    double hours = 0.0;        // game hours each game was to play
    bool fromSave = false;     // the games started from an export rather than an empty folder
    std::vector<SeedRun> runs; // by seed

    int64_t MinutesPerGame() const;
    int64_t FramesPerGame() const;
    bool Complete(const SeedRun& run) const;
};

// seed, minute, level, money, blocks destroyed, game overs, the six track levels, videos watched:
// one row per seed per game minute, by seed and then minute.
void WriteSamplesCsv(const SimulationResults& results, std::ostream& out);
// seed, level, minute: the game minute each level was first reached, by seed and then level.
void WriteLevelsCsv(const SimulationResults& results, std::ostream& out);

} // namespace hailstone
