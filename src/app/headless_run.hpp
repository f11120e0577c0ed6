// Plays the game without a window, at a fixed frame rate and as fast as the machine allows.
#pragma once

#include "engine/services/ad_service.hpp"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace hailstone {

struct HeadlessOptions {
    double seconds = 60.0; // game seconds to play (frames = seconds x fps)
    uint64_t seed = 1;
    int fps = 60;
    // Where the saved progress and the log live; empty: the user's data directory.
    std::optional<std::filesystem::path> dataDir;
    bool bot = true;
    AdOutcome ads = AdOutcome::Finished; // how every rewarded video ends
    // Where the breakdown of the run's time goes as CSV; empty: not measured.
    std::filesystem::path profilePath;
    // The web server of the trusted clock; none: the run asks no server.
    std::optional<std::string> timeServer;
    // Set from elsewhere (a signal handler) to end the run early; it still closes as usual.
    const std::atomic<bool>* stop = nullptr;
    // Called after every frame with the number of frames played, for a caller that watches the
    // game from outside (the balance simulator).
    std::function<void(int64_t frame)> afterFrame;
};

struct RunSummary {
    int32_t level = 0;
    std::string money; // the general text form of the money
    int32_t waves = 0;
    int64_t blocksDestroyed = 0;
    int64_t blocksByBall = 0;
    int64_t blocksByLaser = 0;
    int64_t blocksByTap = 0;
    int64_t levelUps = 0;
    int64_t gameOvers = 0;
    int64_t videosWatched = 0; // rewarded videos watched to the end
    int64_t upgradesBought = 0;
    double simSeconds = 0.0;
    int64_t frames = 0;
    double wallSeconds = 0.0;
    // False when the store refused the last save: what it holds is older than this summary.
    bool saved = true;
};

// Plays one run and closes the game at its end as a player closing it would. Writes a progress
// line to `progress` every minute of game time. Throws std::invalid_argument when seconds x fps
// frames is not a count of frames (see HeadlessFrameCount), and std::runtime_error when the data
// folder is in use or cannot be opened.
RunSummary RunHeadless(const HeadlessOptions& options, std::ostream& progress);

// The number of frames `seconds` at `fps` make, rounded; empty when fps is not positive or the
// count is not finite or does not fit a 64-bit integer.
std::optional<int64_t> HeadlessFrameCount(double seconds, int fps);

// The summary as lines for people, and as one JSON object.
std::string SummaryText(const RunSummary& summary);
std::string SummaryJson(const RunSummary& summary);

} // namespace hailstone
