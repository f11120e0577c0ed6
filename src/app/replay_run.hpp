// Plays a recorded session again without a window and tells whether it ended as recorded.
#pragma once

#include "app/replay_file.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace hailstone {

struct ReplayResult {
    bool matched = false;          // the state hash equals the recorded one
    std::string stateHash;         // where the replay ended
    std::string recordedStateHash; // where the recording ended; empty when it was cut short
    int64_t frames = 0;
    int32_t level = 0;
    std::string money;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
};

// Plays `replay` in a fresh data folder of its own, which starts with the recorded progress and
// is removed afterwards, so the player's own progress is never touched. Throws
// std::runtime_error when the folder cannot be made.
ReplayResult RunReplay(const Replay& replay);

std::string ReplayText(const ReplayResult& result);
std::string ReplayJson(const ReplayResult& result);

} // namespace hailstone
