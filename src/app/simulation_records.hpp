// What one simulated game reports to the balance simulator, one record per line on its stdout: a
// sample each game minute, each level the first time it is reached, and the end of the game.
#pragma once

#include "economy/upgrade_tracks.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace hailstone {

// The CSV column of an upgrade track's level, from the track's name: "MaxBallNum" gives
// "max_ball_num_level". Samples list the tracks in the order of kUpgradeTracks.
std::string TrackColumn(const UpgradeTrack& track);

// The game as seen from outside at the end of one game minute.
struct GameSample {
    int64_t minute = 0; // game minutes played: 1 after the first minute
    int32_t level = 0;
    std::string money; // the wallet's exact text form
    int64_t blocksDestroyed = 0;
    int64_t gameOvers = 0;
    std::array<int32_t, kUpgradeTracks.size()> trackLevels{};
    int64_t videosWatched = 0;

    bool operator==(const GameSample&) const = default;
};

// A level the game reached for the first time. The level it starts at counts as reached at
// minute 0.
struct LevelReached {
    int32_t level = 0;
    double minute = 0.0; // game minutes, to the hundredth

    bool operator==(const LevelReached&) const = default;
};

// The game is over: played to its end, or stopped early.
struct GameEnd {
    int64_t frames = 0;
    double wallSeconds = 0.0;
};

using GameRecord = std::variant<GameSample, LevelReached, GameEnd>;

std::string FormatRecord(const GameRecord& record);
// Empty for a line that is not a record (a game never writes one; a broken pipe might cut one).
std::optional<GameRecord> ParseRecord(std::string_view line);

// The CSV fields of a sample from its minute on, joined by commas: the record line and samples.csv
// share them.
std::string SampleFields(const GameSample& sample);

// A fixed-point number with two decimals, as the records and the CSV files write minutes.
std::string Hundredths(double value);

} // namespace hailstone
