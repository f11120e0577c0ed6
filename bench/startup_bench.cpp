// Start-up to the first drawn frame: the game against a bare SDL2 window with a renderer, each
// started as a fresh process the way a player starts it, timed from the moment before the
// process is made to the moment its first frame was presented. The two take turns (bare, game,
// game, bare, ...), so a machine that gets busier or quieter during the run weighs on both alike;
// the report gives both medians and their ratio. Needs a display (DISPLAY or WAYLAND_DISPLAY);
// without one the benchmark is skipped.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool HaveDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0) {
            return true;
        }
    }
    return false;
}

pid_t Spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], actions, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

// The reference prints its present time on its standard output, which goes to a file here.
std::optional<double> ReferenceStartup(const std::filesystem::path& folder) {
    const std::filesystem::path out = folder / "reference.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const double started = MonotonicSeconds();
    const pid_t pid = Spawn({HAILSTONE_STARTUP_REFERENCE}, &actions);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || status != 0) {
        return std::nullopt;
    }
    double presented = 0.0;
    std::ifstream(out) >> presented;
    return presented > started ? std::optional(presented - started) : std::nullopt;
}

// The game logs each frame with the time it was presented; the first line says it all, and the
// game is then closed as a player would close it. The time is the game's own, so the log is looked
// at only now and then: a bench reading it without pause would take a core from the game it
// times.
std::optional<double> GameStartup(const std::filesystem::path& folder) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path frames = folder / "frames.csv";
    std::filesystem::remove(frames);
    const double started = MonotonicSeconds();
    // A time server on this machine where nothing listens: the game's exchange is refused at once,
    // and no benchmark run asks a host elsewhere.
    const pid_t pid = Spawn({HAILSTONE_EXECUTABLE, "--data-dir", data.string(), "--profile",
                             frames.string(), "--time-server", "http://127.0.0.1:9/"},
                            nullptr);
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<double> startup;
    const double deadline = started + 30.0;
    while (!startup && MonotonicSeconds() < deadline) {
        std::ifstream log(frames);
        std::string header;
        std::string first;
        if (std::getline(log, header) && std::getline(log, first) && !first.empty() &&
            first.back() != ',') {
            const double presented = std::stod(first.substr(first.rfind(',') + 1));
            startup = presented - started;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(data);
    return startup;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Medians of the last run, for the summary line after the table.
struct Medians {
    double bare = 0;
    double game = 0;
    int pairs = 0;
};
Medians lastRun;

// Each iteration starts both programs once, in turns; the iteration's time is the game's.
void BM_StartupGameAgainstBareSdlWindow(benchmark::State& state) {
    if (!HaveDisplay()) {
        state.SkipWithError("no display to open windows on");
        return;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "hailstone-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path folder = pattern;
    std::vector<double> bare;
    std::vector<double> game;
    bool bareFirst = true;
    for (auto _ : state) {
        std::optional<double> bareSeconds;
        std::optional<double> gameSeconds;
        if (bareFirst) {
            bareSeconds = ReferenceStartup(folder);
            gameSeconds = GameStartup(folder);
        } else {
            gameSeconds = GameStartup(folder);
            bareSeconds = ReferenceStartup(folder);
        }
        bareFirst = !bareFirst;
        if (!bareSeconds || !gameSeconds) {
            state.SkipWithError(bareSeconds ? "the game did not present a frame"
                                            : "the bare window did not present a frame");
            break;
        }
        bare.push_back(*bareSeconds);
        game.push_back(*gameSeconds);
        state.SetIterationTime(*gameSeconds);
    }
    std::filesystem::remove_all(folder);
    if (bare.empty()) {
        return;
    }
    lastRun = {Median(bare) * 1e3, Median(game) * 1e3, static_cast<int>(bare.size())};
    state.counters["bare_ms"] = lastRun.bare;
    state.counters["game_ms"] = lastRun.game;
    state.counters["ratio"] = lastRun.game / lastRun.bare;
}

BENCHMARK(BM_StartupGameAgainstBareSdlWindow)
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (lastRun.pairs > 0) {
        std::printf("start-up to the first presented frame, medians of %d pairs: game %.1f ms, "
                    "bare SDL2 window and renderer %.1f ms, ratio %.2f (goal: at most 1.20)\n",
                    lastRun.pairs, lastRun.game, lastRun.bare, lastRun.game / lastRun.bare);
    }
    return 0;
}
