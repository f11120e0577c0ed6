/*
 * Plays the game in a plain loop without a window. RunHeadless turns the options into a frame
 * count, sets up a scene and its data folder, steps the scene by the same time each frame, then
 * sends the quit, flushes the store and returns a summary. Summarise reads the game's live
 * instances, so it serves the progress lines as well as the final result and has to run while the
 * scene exists. SummaryText and SummaryJson only format the struct that comes back.
 */
#include "app/headless_run.hpp"

#include "app/bot.hpp"
#include "app/game_setup.hpp"
#include "app/headless_profile.hpp"
#include "economy/level_bar.hpp"
#include "economy/statistics.hpp"
#include "engine/core/log.hpp"
#include "engine/scene.hpp"
#include "engine/services/scripted_ad_service.hpp"
#include "foundation/play_record.hpp"
#include "playfield/game_manager.hpp"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace hailstone {

namespace {

constexpr double kProgressEvery = 60.0; // game seconds between progress lines

// Each instance is looked up anew and may be absent; its fields then keep their zero defaults. A
// null `bot` means that nobody pressed upgrades, so that count is zero.
RunSummary Summarise(const Bot* bot, int64_t frames, int fps, double wallSeconds) {
    RunSummary summary;
    if (const LevelBar* bar = LevelBar::_instance.Get()) {
        summary.level = bar->level;
    }
    if (const Statistics* wallet = Statistics::_instance.Get()) {
        summary.money = wallet->money.ToString();
    } else {
        // The money is text and starts out empty, so a missing wallet needs its zero written out.
        summary.money = "0";
    }
    if (const GameManager* director = GameManager::_instance.Get()) {
        summary.waves = director->waveNum;
    }
    if (const PlayRecord* record = PlayRecord::_instance.Get()) {
        summary.blocksByBall = record->blocksByBall;
        summary.blocksByLaser = record->blocksByLaser;
        summary.blocksByTap = record->blocksByTap;
        summary.blocksDestroyed = record->BlocksDestroyed();
        summary.levelUps = record->levelUps;
        summary.gameOvers = record->gameOvers;
        summary.videosWatched = record->videosWatched;
    }
    summary.upgradesBought = bot != nullptr ? bot->UpgradesPressed() : 0;
    summary.frames = frames;
    // Counts frames played, not seconds asked for: a 60-second run at 60 fps stopped after frame
    // 1800 reports 30.
    summary.simSeconds = static_cast<double>(frames) / fps;
    summary.wallSeconds = wallSeconds;
    return summary;
}

} // namespace

// Zero seconds is a valid request for 0 frames. At 60 fps, 0.01 seconds is 0.6 frames and rounds
// to 1.
std::optional<int64_t> HeadlessFrameCount(double seconds, int fps) {
    // 2^63 is exactly representable; every double below it converts to a 64-bit integer.
    constexpr double kBeyondInt64 = 9223372036854775808.0;
    if (fps <= 0 || !std::isfinite(seconds) || seconds < 0) {
        return std::nullopt;
    }
    const double frames = std::round(seconds * fps);
    // Finite seconds can still overflow when multiplied, as 1e308 at 60 fps does to infinity.
    // Converting a double outside the integer's range is undefined, so the test comes before the
    // cast.
    if (!(frames < kBeyondInt64)) {
        return std::nullopt;
    }
    return static_cast<int64_t>(frames);
}

RunSummary RunHeadless(const HeadlessOptions& options, std::ostream& progress) {
    // Started before the set-up, so the wall time in the summary includes it. A steady clock does
    // not jump when the system time is changed.
    const auto started = std::chrono::steady_clock::now();
    const auto wallSince = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    // Settled before the scene or the data folder is touched, so a refused request leaves no lock
    // or log behind. It also guarantees a positive fps for the divisions below.
    const std::optional<int64_t> frames = HeadlessFrameCount(options.seconds, options.fps);
    if (!frames) {
        throw std::invalid_argument("a headless run of " + std::to_string(options.seconds) +
                                    " seconds at " + std::to_string(options.fps) +
                                    " frames a second is not a number of frames it can play");
    }

    Scene scene;
    scene.ads = std::make_shared<ScriptedAdService>(options.ads);
    FrameProfile profile;
    if (!options.profilePath.empty()) {
        scene.profile = &profile;
    }
    // Not read again, but its lifetime matters: it holds the folder's lock until this function
    // returns, which is after the last flush.
    const GameFolder folder = SetUpGame(scene, options.dataDir, options.seed);
    UseTimeServer(scene, options.timeServer, true);

    std::optional<Bot> bot;
    if (options.bot) {
        bot.emplace(scene);
    }

    const int fps = options.fps;
    // Game time advances by this much however long a frame takes to compute, which lets the run go
    // faster than real time.
    const float step = 1.0f / static_cast<float>(fps);
    // At 60 fps this is 3600 frames. With fps at least 1 it is never below 60, so the remainder
    // below cannot divide by zero.
    const auto framesPerProgress = static_cast<int64_t>(kProgressEvery * fps);
    int64_t frame = 0;
    const double framesStarted = wallSince();
    // The stop flag is looked at between frames, so a frame that has begun is finished. Leaving
    // early by any of the three conditions still goes through the closing steps below.
    while (frame < *frames && !(options.stop != nullptr && options.stop->load()) &&
           !scene.QuitRequested()) {
        ++frame;
        if (bot) {
            // The inner block ends the timer before the scene's frame starts, so only the bot's
            // own work counts as the Runner phase.
            const PhaseTimer timer(scene.profile, FramePhase::Runner);
            bot->BeforeFrame();
        }
        scene.Frame(step);
        if (options.afterFrame) {
            options.afterFrame(frame);
        }
        // Nothing plays here: the sounds asked for are let go, as a window plays and forgets them.
        scene.audio.DropPlayRequests();
        if (frame % framesPerProgress == 0) {
            RunSummary now = Summarise(bot ? &*bot : nullptr, frame, fps, wallSince());
            progress << "[" << static_cast<int64_t>(now.simSeconds) << " s] level " << now.level
                     << ", money " << now.money << ", waves " << now.waves << ", blocks "
                     << now.blocksDestroyed << ", game overs " << now.gameOvers << "\n";
            progress.flush();
        }
    }
    const double framesSeconds = wallSince() - framesStarted;
    // The player closes the game: what must survive is saved on the way out.
    scene.SendApplicationQuit();
    // Taken after the quit, so it includes what closing the game changes. `framesSeconds` was
    // measured before the quit and leaves that time out.
    RunSummary summary = Summarise(bot ? &*bot : nullptr, frame, fps, wallSince());
    if (scene.profile != nullptr) {
        ReportHeadlessProfile(profile, summary, framesSeconds, options.profilePath, progress);
    }
    // Flushed after the quit, so the answer also covers what the game stored while closing.
    summary.saved = scene.preferences.Flush();
    if (!summary.saved) {
        Log::Error("headless run: the last save failed; the store holds older progress than the "
                   "run's summary");
    }
    // Comes after the error above, which still has to reach this run's log file.
    Log::SetFile({});
    return summary;
}

std::string SummaryText(const RunSummary& s) {
    std::ostringstream out;
    // A rate over the whole run, set-up included: 3600 frames in 2 wall seconds print as 1800. No
    // elapsed time gives 0 instead of a division by zero.
    const double rate = s.wallSeconds > 0 ? static_cast<double>(s.frames) / s.wallSeconds : 0.0;
    out << "level             " << s.level << "\n"
        << "money             " << s.money << "\n"
        << "waves             " << s.waves << "\n"
        << "blocks destroyed  " << s.blocksDestroyed << " (balls " << s.blocksByBall << ", lasers "
        << s.blocksByLaser << ", taps " << s.blocksByTap << ")\n"
        << "level-ups         " << s.levelUps << "\n"
        << "game overs        " << s.gameOvers << "\n"
        << "videos watched    " << s.videosWatched << "\n"
        << "upgrades bought   " << s.upgradesBought << "\n"
        << "game seconds      " << s.simSeconds << "\n"
        << "frames            " << s.frames << "\n"
        << "wall seconds      " << s.wallSeconds << "\n"
        << "frames per second " << static_cast<int64_t>(rate) << "\n";
    if (!s.saved) {
        out << "saved             no: the last save failed\n";
    }
    return out.str();
}

std::string SummaryJson(const RunSummary& s) {
    // The ordered variant keeps the keys in the order they are added here; the default nlohmann
    // object would sort them by name.
    nlohmann::ordered_json json;
    json["level"] = s.level;
    json["money"] = s.money;
    json["waves"] = s.waves;
    json["blocksDestroyed"] = s.blocksDestroyed;
    json["blocksByBall"] = s.blocksByBall;
    json["blocksByLaser"] = s.blocksByLaser;
    json["blocksByTap"] = s.blocksByTap;
    json["levelUps"] = s.levelUps;
    json["gameOvers"] = s.gameOvers;
    json["videosWatched"] = s.videosWatched;
    json["upgradesBought"] = s.upgradesBought;
    json["simSeconds"] = s.simSeconds;
    json["frames"] = s.frames;
    json["wallSeconds"] = s.wallSeconds;
    json["saved"] = s.saved;
    return json.dump();
}

} // namespace hailstone
