// Start-up to the first drawn frame: the game against a bare SDL2 window with a renderer, each
// started as a fresh process the way a player starts it, timed from the moment before the
// process is made to the moment its first frame was presented. Needs a display (DISPLAY or
// WAYLAND_DISPLAY); without one both benchmarks are skipped.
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
// game is then closed as a player would close it.
std::optional<double> GameStartup(const std::filesystem::path& folder) {
    const std::filesystem::path data = folder / "data";
    std::filesystem::create_directories(data);
    const std::filesystem::path frames = folder / "frames.csv";
    std::filesystem::remove(frames);
    const double started = MonotonicSeconds();
    const pid_t pid = Spawn(
        {HAILSTONE_EXECUTABLE, "--data-dir", data.string(), "--profile", frames.string()}, nullptr);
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
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::filesystem::remove_all(data);
    return startup;
}

template <class Measure>
void RunStartups(benchmark::State& state, Measure measure) {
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
    for (auto _ : state) {
        const std::optional<double> seconds = measure(folder);
        if (!seconds) {
            state.SkipWithError("the program did not present a frame");
            break;
        }
        state.SetIterationTime(*seconds);
    }
    std::filesystem::remove_all(folder);
}

void BM_StartupBareSdlWindow(benchmark::State& state) {
    RunStartups(state, ReferenceStartup);
}
void BM_StartupGame(benchmark::State& state) {
    RunStartups(state, GameStartup);
}

BENCHMARK(BM_StartupBareSdlWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupGame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
