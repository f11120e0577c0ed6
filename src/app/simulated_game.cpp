#include "app/simulated_game.hpp"

#include "app/headless_run.hpp"
#include "app/simulation_records.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "foundation/play_record.hpp"

#include <cmath>
#include <csignal>
#include <optional>
#include <ostream>
#include <sys/prctl.h>

namespace hailstone {

namespace {

GameSample TakeSample(int64_t minute) {
    GameSample sample;
    sample.minute = minute;
    if (const LevelBar* bar = LevelBar::_instance.Get()) {
        sample.level = bar->level;
    }
    if (const Statistics* wallet = Statistics::_instance.Get()) {
        sample.money = wallet->money.ToString();
        sample.trackLevels = {wallet->maxBallNumLevel, wallet->damageLevel,  wallet->tapDamageLevel,
                              wallet->ballSpeedLevel,  wallet->offlineLevel, wallet->fireRateLevel};
    } else {
        sample.money = "0";
    }
    if (const PlayRecord* record = PlayRecord::_instance.Get()) {
        sample.blocksDestroyed = record->BlocksDestroyed();
        sample.gameOvers = record->gameOvers;
        sample.videosWatched = record->videosWatched;
    }
    return sample;
}

// Watches the level every frame, so a level's first minute is exact to the frame.
class LevelWatch {
public:
    explicit LevelWatch(int fps) : framesPerMinute_(60.0 * fps) {}

    void AfterFrame(int64_t frame, std::ostream& out) {
        const LevelBar* bar = LevelBar::_instance.Get();
        if (bar == nullptr || !bar->Started() || (highest_ && bar->level <= *highest_)) {
            return;
        }
        // The level the game loads with was reached before it started.
        const double minute = highest_ ? static_cast<double>(frame) / framesPerMinute_ : 0.0;
        for (int32_t level = highest_ ? *highest_ + 1 : bar->level; level <= bar->level; ++level) {
            out << FormatRecord(LevelReached{level, minute}) << "\n";
        }
        highest_ = bar->level;
    }

private:
    double framesPerMinute_;
    std::optional<int32_t> highest_; // empty until the level bar has loaded the level
};

} // namespace

int PlaySimulatedGame(const SimulatedGameOptions& options, std::ostream& out) {
    // A game whose simulator is gone has no one to report to.
    prctl(PR_SET_PDEATHSIG, SIGTERM);

    HeadlessOptions headless;
    headless.seconds = options.hours * 3600.0;
    headless.seed = options.seed;
    headless.dataDir = options.dataDir;
    headless.stop = options.stop;
    const int64_t framesPerMinute = 60 * static_cast<int64_t>(headless.fps);
    LevelWatch levels(headless.fps);
    headless.afterFrame = [&](int64_t frame) {
        levels.AfterFrame(frame, out);
        if (frame % framesPerMinute == 0) {
            out << FormatRecord(TakeSample(frame / framesPerMinute)) << std::endl;
        }
    };

    std::ostream quiet(nullptr); // the headless runner's progress lines are not wanted here
    const RunSummary summary = RunHeadless(headless, quiet);
    out << FormatRecord(GameEnd{summary.frames, summary.wallSeconds}) << std::endl;
    return out ? 0 : 1;
}

} // namespace hailstone
