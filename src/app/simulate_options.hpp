// What `hailstone simulate` is asked for on the command line, with the range of each value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace hailstone {

// One of `count` equal parts of a run of seeds, `index` from 1.
struct SeedShard {
    int index = 1;
    int count = 1;
};

struct SimulateOptions {
    double hours = 2.0;     // game hours per seed
    uint64_t firstSeed = 1; // the seeds of the whole run: firstSeed to lastSeed
    uint64_t lastSeed = 16;
    std::optional<SeedShard> shard;            // play only this part of the seeds
    int jobs = 0;                              // games played at once; 0: one per core
    std::optional<std::filesystem::path> from; // an export every game starts from
    std::optional<std::filesystem::path> out;  // default ./simulation-<UTC time>
    // `simulate merge DIR...`: the folders whose games are put together into `out`.
    std::vector<std::filesystem::path> merge;
    // Set only by the simulator for the processes it starts: play this seed's game alone and
    // report it on stdout.
    std::optional<uint64_t> game;
};

// The ranges: enough for days of game time over many seeds, while every sample of a run (or of a
// merge of its shards) still fits in memory: at the limits about fifteen million rows, some 1.5 GB.
inline constexpr double kSimulateMinHours = 0.01; // game hours per seed
inline constexpr double kSimulateMaxHours = 100.0;
inline constexpr uint64_t kSimulateMaxSeed = 1'000'000'000; // seed numbers run from 1
inline constexpr uint64_t kSimulateMaxSeeds = 10'000;       // seeds in one run
inline constexpr double kSimulateMaxGameHours = 250'000.0;  // hours times seeds
inline constexpr int kSimulateMaxJobs = 256;

// The seeds of one shard, or of the whole run when there is no shard. The parts follow each other
// in seed order and differ in size by one seed at most.
struct SeedRange {
    uint64_t first = 1;
    uint64_t last = 0; // below first: no seeds

    uint64_t Count() const { return last >= first ? last - first + 1 : 0; }
    bool operator==(const SeedRange&) const = default;
};
SeedRange SeedsToPlay(const SimulateOptions& options);

} // namespace hailstone
