// `hailstone simulate`: the balance simulator. Plays a run of seeds, or one shard of it, as
// headless games with the built-in player, several at once, each in a process of its own (the
// game's single instances and its log belong to one game per process), and writes samples.csv,
// levels.csv, summary.txt, the plots and simulation.json into one folder. `simulate merge` puts
// shards together (simulation_merge.hpp).
#pragma once

#include "app/simulate_options.hpp"

#include <atomic>
#include <filesystem>
#include <iosfwd>

namespace hailstone {

struct SimulateContext {
    std::filesystem::path executable;        // the hailstone executable that plays each game
    const std::atomic<bool>* stop = nullptr; // set by Ctrl-C: stop the games, keep what is done
    std::ostream* progress = nullptr;        // the progress bar and messages (stderr)
    bool terminal = false;                   // `progress` is a terminal: redraw one line
};

// Returns the process's exit code: 0 when every game played to its end and every file was
// written; 130 when stopped early (the files then hold what was played); 1 when a game, a file or
// the plots failed, or the folder or the export was refused; the reason is on `progress`.
int RunSimulate(const SimulateOptions& options, const SimulateContext& context);

// The folder a simulation writes to when none is given: simulation-<UTC time> in the working
// folder.
std::filesystem::path DefaultSimulationFolder();

} // namespace hailstone
