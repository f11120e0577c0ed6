/*
 * Collects the records of each seed's game and writes them out as CSV. Add sorts incoming records
 * into a SeedRun, and the two writers then go through the runs as they stand, without sorting, so
 * the order of runs and records decides the order of rows.
 */
#include "app/simulation_results.hpp"

#include "app/headless_run.hpp"

#include <cmath>
#include <ostream>

namespace hailstone {

void SeedRun::Add(const GameRecord& record) {
    if (const auto* sample = std::get_if<GameSample>(&record)) {
        samples.push_back(*sample);
    } else if (const auto* reached = std::get_if<LevelReached>(&record)) {
        levels.push_back(*reached);
    } else {
        // A later end record replaces an earlier one.
        end = std::get<GameEnd>(record);
    }
}

// The games are headless runs at the runner's own frame rate.
int64_t SimulationResults::FramesPerGame() const {
    // Rounds to the nearest frame, because the product of fractional hours can fall just short of
    // a whole number.
    return std::llround(hours * 3600.0 * HeadlessOptions{}.fps);
}

int64_t SimulationResults::MinutesPerGame() const {
    // Drops a last partial minute: 0.025 hours are 90 s and give 1 minute.
    return FramesPerGame() / (60 * HeadlessOptions{}.fps);
}

// A game stopped early may also report an end, so the frame count has to match exactly.
bool SimulationResults::Complete(const SeedRun& run) const {
    return run.end.has_value() && run.end->frames == FramesPerGame();
}

void WriteSamplesCsv(const SimulationResults& results, std::ostream& out) {
    out << "seed,minute,level,money,blocks_destroyed,game_overs";
    for (const UpgradeTrack& track : kUpgradeTracks) {
        out << "," << TrackColumn(track);
    }
    out << ",videos_watched\n";
    for (const SeedRun& run : results.runs) {
        for (const GameSample& sample : run.samples) {
            out << run.seed << "," << SampleFields(sample) << "\n";
        }
    }
}

void WriteLevelsCsv(const SimulationResults& results, std::ostream& out) {
    out << "seed,level,minute\n";
    for (const SeedRun& run : results.runs) {
        for (const LevelReached& reached : run.levels) {
            out << run.seed << "," << reached.level << "," << Hundredths(reached.minute) << "\n";
        }
    }
}

} // namespace hailstone
