// simulation.json: what a simulation folder holds and whether it is whole. The simulator writes it
// "unfinished" before its first game and "complete" only after every file is written, so a folder
// that was stopped, cut off or is still being written is never taken for a finished one. A merge
// reads it to check that shards belong together.
#pragma once

#include "app/simulate_options.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace hailstone {

enum class SimulationState { Unfinished, Stopped, Failed, Complete };

struct SimulationManifest {
    std::string version;   // of the hailstone that played the games
    std::string hours;     // game hours per seed, in the shortest text that reads back the same
    SeedRange allSeeds;    // the seeds of the whole run this folder is a part of
    SeedRange playedSeeds; // the seeds whose games this folder holds
    std::string startName; // the export the games started from; empty: an empty data folder
    SimulationState state = SimulationState::Unfinished;
    double cpuSeconds = 0.0; // processor time of the games
    double gameHours = 0.0;  // game time they played
};

// The copy of the export every game started from, kept beside the manifest so a merge can tell
// whether two folders started alike.
inline constexpr const char* kSimulationStartFile = "start.json";

// The text of `hours` as the manifest and the games' command lines write it.
std::string HoursText(double hours);

// Writes the manifest into `folder` through a temporary file and a rename, so a reader sees the
// old or the new one whole. Returns false when it cannot be written.
bool WriteManifest(const std::filesystem::path& folder, const SimulationManifest& manifest);

struct ManifestReading {
    std::optional<SimulationManifest> manifest;
    std::string problem; // when there is none: what is wrong, naming the folder
};
ManifestReading ReadManifest(const std::filesystem::path& folder);

} // namespace hailstone
