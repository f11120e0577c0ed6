// What `hailstone simulate` is asked for on the command line, with the range of each value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace hailstone {

struct SimulateOptions {
    double hours = 2.0;                        // game hours per seed
    int seeds = 16;                            // seeds 1 to N
    int jobs = 0;                              // games played at once; 0: one per core
    std::optional<std::filesystem::path> from; // an export every game starts from
    std::optional<std::filesystem::path> out;  // default ./simulation-<UTC time>
    // Set only by the simulator for the processes it starts: play this seed's game alone and
    // report it on stdout.
    std::optional<uint64_t> game;
};

// The ranges: enough for days of game time over many seeds, while every sample still fits in
// memory (at the limits about six million rows).
inline constexpr double kSimulateMaxHours = 100.0;
inline constexpr int kSimulateMaxSeeds = 1000;
inline constexpr int kSimulateMaxJobs = 256;

} // namespace hailstone
