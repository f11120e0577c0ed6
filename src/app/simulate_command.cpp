#include "app/simulate_command.hpp"

#include "app/child_process.hpp"
#include "app/folder_lock.hpp"
#include "app/save_commands.hpp"
#include "app/simulation_manifest.hpp"
#include "app/simulation_merge.hpp"
#include "app/simulation_output.hpp"
#include "app/simulation_progress.hpp"
#include "app/simulation_results.hpp"
#include "app/simulation_statistics.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <ostream>
#include <poll.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace hailstone {

namespace {

constexpr int kPollMilliseconds = 200; // how often a stop request is looked at

std::filesystem::path GameFolder(const std::filesystem::path& out, uint64_t seed) {
    return out / "games" / ("seed-" + std::to_string(seed));
}

// The cores this process may run on (taskset and container limits narrow them).
int CoresToRunOn() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return CPU_COUNT(&allowed);
    }
    return static_cast<int>(std::thread::hardware_concurrency());
}

// One game per core. The games are all as long, so a last round of a few games would take as
// long as all the others; up to a quarter more games than cores are run at once instead.
int DefaultJobs(int seeds) {
    const int cores = std::max(1, CoresToRunOn());
    // With 8 cores the limit is 8 + 2 = 10: ten seeds all run at once, eleven run 8 at a time.
    // Below 4 cores the integer division gives no extra games.
    return seeds <= cores + cores / 4 ? seeds : cores;
}

// Tries the import once in a scratch folder, so a refused export leaves no output folder behind.
bool ExportIsPlayable(const std::filesystem::path& from, std::ostream& err) {
    // mkdtemp replaces the six X in place, so this must be a writable string; afterwards it holds
    // the real folder name used for the import and the removal.
    std::string scratch =
        (std::filesystem::temp_directory_path() / "hailstone-simulate-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        err << "simulate: cannot make a scratch folder to check " << from.string() << "\n";
        return false;
    }
    std::ostringstream quiet;
    const bool playable = RunSaveImport(scratch, from, quiet, err) == 0;
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!playable) {
        err << "simulate: " << from.string() << " cannot be played from\n";
    }
    return playable;
}

// Each game gets a data folder of its own: empty, or holding the export.
bool PrepareGameFolder(const SimulateOptions& options, const std::filesystem::path& folder,
                       std::ostream& err) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        err << "simulate: cannot create " << folder.string() << ": " << error.message() << "\n";
        return false;
    }
    if (!options.from) {
        return true;
    }
    std::ostringstream quiet;
    return RunSaveImport(folder, *options.from, quiet, err) == 0;
}

// The process is held by pointer, so entries can move when the vector grows or shrinks while the
// ChildProcess stays where it is.
struct RunningGame {
    size_t index; // into the results' runs
    std::unique_ptr<ChildProcess> process;
};

// Plays the games, at most `jobs` at once, and gathers their records into `results`.
class GameScheduler {
public:
    GameScheduler(const SimulateOptions& options, const SimulateContext& context,
                  const std::filesystem::path& out, SimulationResults& results)
        : options_(options), context_(context), out_(out), results_(results),
          progress_(*context.progress, context.terminal, static_cast<int>(results.runs.size()),
                    results.MinutesPerGame()),
          started_(std::chrono::steady_clock::now()) {}

    // Returns false when a game could not be prepared or started, or failed.
    bool Run() {
        const int seeds = static_cast<int>(results_.runs.size());
        const int jobs = std::min(options_.jobs > 0 ? options_.jobs : DefaultJobs(seeds), seeds);
        size_t next = 0;
        progress_.Update(0, 0, WallSeconds(), 0.0);
        while ((next < results_.runs.size() && !stopping_ && sound_) || !running_.empty()) {
            if (!stopping_ && context_.stop != nullptr && context_.stop->load()) {
                StopAll();
            }
            while (!stopping_ && sound_ && static_cast<int>(running_.size()) < jobs &&
                   next < results_.runs.size()) {
                Start(next++);
            }
            Collect();
            if (progress_.Due(seedsDone_, minutesPlayed_, WallSeconds())) {
                progress_.Update(seedsDone_, minutesPlayed_, WallSeconds(), CpuSeconds());
            }
        }
        progress_.Finish(seedsDone_, minutesPlayed_, WallSeconds(), CpuSeconds());
        return sound_;
    }

    // The processor time of the games so far: of those ended and of those still running.
    double CpuSeconds() const {
        double seconds = endedCpuSeconds_;
        for (const RunningGame& game : running_) {
            seconds += game.process->CpuSeconds();
        }
        return seconds;
    }
    double GameHoursPlayed() const { return static_cast<double>(minutesPlayed_) / 60.0; }

    const std::vector<size_t>& StartedGames() const { return startedGames_; }
    bool Stopped() const { return stopping_; } // by a stop request
    double WallSeconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    }

private:
    void Start(size_t index) {
        SeedRun& run = results_.runs[index];
        const std::filesystem::path folder = GameFolder(out_, run.seed);
        if (!PrepareGameFolder(options_, folder, *context_.progress)) {
            sound_ = false;
            return;
        }
        ChildOptions child;
        child.arguments = {context_.executable.string(),
                           "simulate",
                           "--game",
                           std::to_string(run.seed),
                           "--hours",
                           HoursText(options_.hours),
                           "--data-dir",
                           folder.string()};
        try {
            running_.push_back({index, std::make_unique<ChildProcess>(child)});
            startedGames_.push_back(index);
        } catch (const std::exception& error) {
            *context_.progress << "simulate: " << error.what() << "\n";
            sound_ = false;
        }
    }

    // Asks every running game to stop; each still reports what it played and closes as usual.
    void StopAll() {
        // Set before the children close, so that Finished() accepts a game cut short with exit
        // code 0 as stopped and not as failed.
        stopping_ = true;
        for (RunningGame& game : running_) {
            game.process->Signal(SIGTERM);
        }
    }

    void Collect() {
        std::vector<pollfd> waiting;
        for (const RunningGame& game : running_) {
            waiting.push_back({game.process->OutputFd(), POLLIN, 0});
        }
        if (poll(waiting.data(), waiting.size(), kPollMilliseconds) <= 0) {
            return; // nothing yet, or a signal came: the loop looks at the stop flag
        }
        // Going from the back keeps both lists in step: erasing entry 2 of 4 moves only entry 3,
        // which has been handled, and entries 0 and 1 still match their pollfd.
        for (size_t at = running_.size(); at-- > 0;) {
            // Any event counts, not only POLLIN: a child that closes its output can show up as
            // POLLHUP, which poll reports unasked, and ReadLines() has to run for the end to be
            // noticed.
            if (waiting[at].revents == 0) {
                continue;
            }
            RunningGame& game = running_[at];
            std::vector<std::string> lines;
            const bool open = game.process->ReadLines(lines);
            SeedRun& run = results_.runs[game.index];
            for (const std::string& line : lines) {
                // Lines that do not parse as a record are skipped. A GameSample stands for one
                // game minute, so counting samples gives the progress bar its minutes.
                if (std::optional<GameRecord> record = ParseRecord(line)) {
                    minutesPlayed_ += std::holds_alternative<GameSample>(*record) ? 1 : 0;
                    run.Add(*record);
                }
            }
            // The lines read last are added before this, because Finished() asks whether the run
            // is complete. `game` refers into `running_` and must not be used after the erase.
            if (!open) {
                Finished(game, run);
                running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
    }

    void Finished(RunningGame& game, const SeedRun& run) {
        const int exitCode = game.process->Wait();
        endedCpuSeconds_ += game.process->CpuSeconds();
        if (results_.Complete(run)) {
            ++seedsDone_;
        } else if (!stopping_ || exitCode != 0) {
            if (context_.terminal) {
                *context_.progress << "\n";
            }
            *context_.progress << "simulate: the game of seed " << run.seed
                               << " ended early (exit code " << exitCode << "); see "
                               << (GameFolder(out_, run.seed) / "hailstone.log").string() << "\n";
            sound_ = false;
        }
    }

    const SimulateOptions& options_;
    const SimulateContext& context_;
    std::filesystem::path out_;
    SimulationResults& results_;
    SimulationProgress progress_;
    std::chrono::steady_clock::time_point started_;
    std::vector<RunningGame> running_;
    bool stopping_ = false;
    bool sound_ = true;
    int seedsDone_ = 0;
    int64_t minutesPlayed_ = 0;
    double endedCpuSeconds_ = 0.0;
    std::vector<size_t> startedGames_; // indices of the runs that were started, in order
};

// Game seconds played per wall-clock second by the median game.
double MedianRealTimeMultiple(const SimulationResults& results) {
    std::vector<double> multiples;
    for (const SeedRun& run : results.runs) {
        if (run.end && run.end->wallSeconds > 0.0) {
            // The game runs 60 frames per game second: 432000 frames are 7200 game seconds, and
            // played in 7.2 s they give a multiple of 1000. Runs without an end record or a
            // positive time are left out.
            multiples.push_back(static_cast<double>(run.end->frames) / 60.0 / run.end->wallSeconds);
        }
    }
    return multiples.empty() ? 0.0 : Percentile(multiples, 0.5);
}

// The record of a simulation about to start: unfinished until its files are written.
SimulationManifest StartManifest(const SimulateOptions& options) {
    SimulationManifest manifest;
    manifest.version = HAILSTONE_VERSION;
    manifest.hours = HoursText(options.hours);
    manifest.allSeeds = {options.firstSeed, options.lastSeed};
    manifest.playedSeeds = SeedsToPlay(options);
    manifest.startName = options.from ? options.from->filename().string() : std::string();
    return manifest;
}

// A copy of the export the games start from, for a merge to compare.
bool KeepStart(const SimulateOptions& options, const std::filesystem::path& out,
               std::ostream& err) {
    if (!options.from) {
        return true;
    }
    std::error_code error;
    std::filesystem::copy_file(*options.from, out / kSimulationStartFile, error);
    if (error) {
        err << "simulate: cannot copy " << options.from->string() << " into " << out.string()
            << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

} // namespace

std::filesystem::path DefaultSimulationFolder() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char name[64];
    std::strftime(name, sizeof name, "simulation-%Y%m%dT%H%M%SZ", &utc);
    return std::filesystem::current_path() / name;
}

int RunSimulate(const SimulateOptions& options, const SimulateContext& context) {
    std::ostream& err = *context.progress;
    const std::filesystem::path out = options.out ? *options.out : DefaultSimulationFolder();
    if (!options.merge.empty()) {
        return RunSimulateMerge(options.merge, out, err);
    }
    if ((options.from && !ExportIsPlayable(*options.from, err)) || !PrepareOutFolder(out, err)) {
        return 1;
    }
    const FolderLock lock(out); // the folder is new: no one else holds it
    SimulationManifest manifest = StartManifest(options);
    if (!KeepStart(options, out, err) || !WriteManifest(out, manifest)) {
        err << "simulate: cannot write the record of the simulation into " << out.string() << "\n";
        return 1;
    }

    SimulationResults results;
    results.hours = options.hours;
    results.fromSave = options.from.has_value();
    const SeedRange seeds = manifest.playedSeeds;
    for (uint64_t seed = seeds.first; seed <= seeds.last; ++seed) {
        results.runs.push_back({seed, {}, {}, {}});
    }
    GameScheduler scheduler(options, context, out, results);
    bool sound = scheduler.Run();
    const bool stopped = scheduler.Stopped();
    std::vector<SeedRun> played; // games start in seed order
    for (size_t index : scheduler.StartedGames()) {
        played.push_back(std::move(results.runs[index]));
    }
    results.runs = std::move(played);

    sound = WriteSimulationFiles(results, StartOrigin(manifest.startName), out, err) && sound;
    manifest.cpuSeconds = scheduler.CpuSeconds();
    manifest.gameHours = scheduler.GameHoursPlayed();
    manifest.state = stopped ? SimulationState::Stopped
                             : (sound ? SimulationState::Complete : SimulationState::Failed);
    if (!WriteManifest(out, manifest)) {
        err << "simulate: cannot write the record of the simulation into " << out.string() << "\n";
        sound = false;
    }

    err << (stopped ? "Stopped early; what was played is in " : "Results are in ") << out.string()
        << "\n";
    const double multiple = MedianRealTimeMultiple(results);
    if (multiple > 0.0) {
        err << "Each game ran at about " << static_cast<int64_t>(multiple)
            << " times real time (the median game), "
            << static_cast<int64_t>(scheduler.WallSeconds()) << " s in all.\n";
    }
    ReportThroughput(manifest, err);
    if (stopped) {
        return 130;
    }
    return sound ? 0 : 1;
}

} // namespace hailstone
