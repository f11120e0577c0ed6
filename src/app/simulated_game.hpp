// One game of the balance simulator, run in a process of its own: the headless game with the
// built-in player, watched from outside and reported as records on stdout.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iosfwd>

namespace hailstone {

struct SimulatedGameOptions {
    uint64_t seed = 1;
    double hours = 1.0; // game hours to play
    std::filesystem::path dataDir;
    const std::atomic<bool>* stop = nullptr; // ends the game early, as in a headless run
};

// Plays exactly the game `hailstone --headless --seed S --seconds (hours x 3600)` plays in the
// same data folder, and writes to `out`: a sample after every game minute, each level when first
// reached, and the end. Each sample is flushed at once, so the simulator sees the game advance.
// Returns the process's exit code: 0, also when stopped early.
int PlaySimulatedGame(const SimulatedGameOptions& options, std::ostream& out);

} // namespace hailstone
