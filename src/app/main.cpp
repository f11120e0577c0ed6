// The hailstone executable: reads the command line and plays, in a window or headless, or moves
// the saved progress in and out.
#include "app/backup_commands.hpp"
#include "app/command_line.hpp"
#include "app/headless_run.hpp"
#include "app/replay_file.hpp"
#include "app/replay_run.hpp"
#include "app/save_commands.hpp"
#include "app/simulate_command.hpp"
#include "app/simulated_game.hpp"
#include "engine/core/log.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/language_mgr.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef HAILSTONE_HAS_FRONTEND
#include "app/game_setup.hpp"
#include "engine/scene.hpp"
#include "frontend/font_set.hpp"
#include "frontend/layout_screens.hpp"
#include "frontend/window_app.hpp"
#endif

namespace {

// The one flag behind every request to stop. The headless run, the simulation and the window each
// get a pointer to it and end by themselves. Nothing sets it back to false.
std::atomic<bool> stopRequested{false};

// Does no more than store a flag, because little else is allowed inside a signal handler. Saving
// and closing happen later in the normal flow of the command that reads the flag.
extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

// Without a display the game still shows what it does: a minute played by the built-in player.
constexpr double kDemoSeconds = 60.0;

// Serves both the headless command and the demo that Play falls back to; `announce` is set only
// for the demo.
int RunHeadlessCommand(const hailstone::CommandLine& line, bool announce) {
    hailstone::HeadlessOptions options;
    options.seconds = line.seconds;
    options.seed = line.seed;
    options.fps = line.fps;
    options.dataDir = line.dataDir;
    options.bot = line.bot;
    options.ads = line.ads;
    options.profilePath = line.profilePath;
    options.timeServer = line.timeServer;
    options.stop = &stopRequested;
    if (announce) {
        std::cerr << "Playing " << options.seconds << " game seconds with the built-in player...\n";
    }
    // Progress goes to standard error, which leaves standard output with the summary alone, so
    // that `--json` output can be piped to another program.
    hailstone::RunSummary summary = hailstone::RunHeadless(options, std::cerr);
    if (line.json) {
        std::cout << hailstone::SummaryJson(summary) << "\n";
    } else {
        std::cout << hailstone::SummaryText(summary);
    }
    // The summary has been printed by now, since the run itself took place. The exit status still
    // becomes 1, so that a script notices the progress was not kept.
    if (!summary.saved) {
        std::cerr << "hailstone: the last save failed, so the saved progress is older than this "
                     "summary; the log in the data folder says why\n";
        return 1;
    }
    return 0;
}

// Has two roles. With `simulate.game` set, this process plays that single game, using the value as
// its seed, and writes to standard output. Otherwise it runs the whole simulation, which is given
// the path of this executable.
int RunSimulateCommand(const hailstone::CommandLine& line) {
    if (line.simulate.game) {
        hailstone::SimulatedGameOptions game;
        game.seed = *line.simulate.game;
        game.hours = line.simulate.hours;
        game.dataDir = *line.dataDir;
        game.stop = &stopRequested;
        return hailstone::PlaySimulatedGame(game, std::cout);
    }
    hailstone::SimulateContext context;
    // On Linux this link names the running program whatever the working directory or the way it
    // was started. A failure to read it throws, and RunCommandLine turns that into exit 1.
    context.executable = std::filesystem::read_symlink("/proc/self/exe");
    context.stop = &stopRequested;
    context.progress = &std::cerr;
    // Asked of standard error because the progress is written there; standard output may be
    // redirected independently.
    context.terminal = isatty(STDERR_FILENO) != 0;
    return hailstone::RunSimulate(line.simulate, context);
}

// Exit 0 when the replay ends as recorded, 1 when it does not, 2 when the file is refused.
int RunReplayCommand(const hailstone::CommandLine& line) {
    hailstone::ReplayReading reading = hailstone::ReadReplay(line.replayFile);
    if (!reading.replay) {
        std::cerr << "hailstone: " << reading.problem << "\n";
        return 2;
    }
    const hailstone::ReplayResult result = hailstone::RunReplay(*reading.replay);
    std::cout << (line.json ? hailstone::ReplayJson(result) + "\n" : hailstone::ReplayText(result));
    return result.matched ? 0 : 1;
}

// Takes the command line by value because the demo at the end overwrites its seconds. With a front
// end and a display it opens a window and returns that window's status; in other cases it goes on
// to the headless demo.
int Play(hailstone::CommandLine line) {
#ifdef HAILSTONE_HAS_FRONTEND
    // Checked before looking for a display, so a wrong name gets the list of valid ones and exit 2
    // on any machine. An empty name means no screen was asked for.
    if (const auto screens = hailstone::CheckedScreens();
        !line.screen.empty() &&
        std::find(screens.begin(), screens.end(), line.screen) == screens.end()) {
        std::cerr << "hailstone: --screen needs one of:";
        for (const std::string& name : screens) {
            std::cerr << " \"" << name << "\"";
        }
        std::cerr << "\n";
        return 2;
    }
    if (hailstone::DisplayAvailable()) {
        hailstone::Scene scene;
        // The clock gives each session its own seed. The same value goes to the recorder and to
        // LoadGame, so a recording holds the seed its game was really played with.
        const auto seed =
            static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // A recording starts from the progress as it is before the game touches it.
        std::optional<hailstone::ReplayRecorder> recorder;
        if (!line.recordFile.empty()) {
            const auto progress = hailstone::ProgressBeforePlay(line.dataDir);
            recorder.emplace(line.recordFile, seed, hailstone::StartingLanguage(progress), progress,
                             line.timeServer);
        }
        // Opened here and not inside `prepareScene`, so a folder held by another game ends the
        // command before there is a window. It stays in scope until RunWindow has returned, and
        // the lock with it.
        const hailstone::GameFolder folder = hailstone::OpenGameFolder(line.dataDir);
        hailstone::WindowOptions window;
        // Captures by reference, which holds because the scene, folder and command line all
        // outlive the RunWindow call. The game must be loaded before the time server and the
        // screen are set on its scene.
        window.prepareScene = [&] {
            hailstone::LoadGame(scene, folder, seed);
            hailstone::UseTimeServer(scene, line.timeServer, false);
            if (!line.screen.empty()) {
                hailstone::OpenScreenWhenAwake(scene, line.screen);
            }
        };
        // Both hooks are in place before RunWindow starts, so the recorder gets the input frames
        // and server answers from the beginning. Without `--record` neither is set.
        if (recorder) {
            window.recordFrame = [&recorder](const hailstone::FrameInput& frame) {
                recorder->Frame(frame);
            };
            scene.http.onAnswer = [&recorder](const hailstone::RecordedAnswer& answer) {
                recorder->Answer(answer);
            };
        }
        window.width = line.width;
        window.height = line.height;
        window.fullscreen = line.fullscreen;
        window.showFps = line.showFps;
        window.screenshotPath = line.screenshotPath;
        window.screenshotAtSeconds = line.screenshotAtSeconds;
        window.profilePath = line.profilePath;
        window.stop = &stopRequested;
        const int status = hailstone::RunWindow(scene, window);
        // A session that ended with an error is not finished as a recording, and its status is
        // passed on unchanged.
        if (recorder && status == 0) {
            recorder->Finish(scene);
            std::cerr << "Recorded the session in " << line.recordFile.string() << "\n";
        }
        return status;
    }
#endif
    // Reached without a display or without a front end. The demo below has no player input to
    // record, so the request is refused instead of being dropped silently.
    if (!line.recordFile.empty()) {
        std::cerr << "hailstone: --record needs a display to play on\n";
        return 1;
    }
    std::cerr << "No display to open a window on: playing the headless demo instead.\n";
    // Replaces whatever length was asked for; the seed, frame rate and other options still apply.
    // At 60 fps the demo is 3600 frames.
    line.seconds = kDemoSeconds;
    return RunHeadlessCommand(line, true);
}

// Exit 0 when every screen passed, 1 when one did not.
int CheckLayout() {
#ifdef HAILSTONE_HAS_FRONTEND
    hailstone::FontSet fonts;
    // Needs its namespace spelled out, because the function around it has the same name. The
    // findings go to standard output, and only their count decides the exit status.
    const int problems = hailstone::CheckLayout(fonts, {}, std::cout);
    std::cout << (problems == 0 ? "The layout check found nothing wrong.\n"
                                : std::to_string(problems) + " layout problems found.\n");
    return problems == 0 ? 0 : 1;
#else
    std::cerr << "hailstone: this build has no front end to measure texts with\n";
    return 1;
#endif
}

// Maps each command to its exit status. Failures that throw, such as a data directory that cannot
// be prepared, are left to RunCommandLine.
int Run(const hailstone::CommandLine& line) {
    switch (line.command) {
    case hailstone::Command::Help:
        std::cout << hailstone::UsageText();
        return 0;
    case hailstone::Command::Version:
        std::cout << "hailstone " << HAILSTONE_VERSION << "\n";
        return 0;
    case hailstone::Command::Headless:
        return RunHeadlessCommand(line, false);
    case hailstone::Command::Replay:
        return RunReplayCommand(line);
    case hailstone::Command::SaveExport:
        return hailstone::RunSaveExport(hailstone::PrepareDataDir(line.dataDir), line.saveFile);
    case hailstone::Command::SaveImport:
        return hailstone::RunSaveImport(hailstone::PrepareDataDir(line.dataDir), line.saveFile);
    case hailstone::Command::SaveBackups:
        return hailstone::RunSaveBackups(hailstone::PrepareDataDir(line.dataDir));
    case hailstone::Command::SaveRestore:
        return hailstone::RunSaveRestore(hailstone::PrepareDataDir(line.dataDir), line.backupName);
    case hailstone::Command::Simulate:
        return RunSimulateCommand(line);
    case hailstone::Command::Play:
        return Play(line);
    case hailstone::Command::CheckLayout:
        return CheckLayout();
    }
    // Only a value outside the enumeration gets here. Leaving out a default case lets the compiler
    // warn when a new command is not handled above.
    return 2;
}

// What was written to standard output reaches it, or the command fails: a summary lost to a full
// disk or a closed pipe is not a success.
int WithOutputWritten(int status) {
    // Flushes the C++ stream first, since that may hand its text to the C buffer, which the next
    // line flushes in turn.
    std::cout.flush();
    if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // Copied at once, because writing the message below may itself change errno.
        const int error = errno;
        std::cerr << "hailstone: cannot write to standard output: " << std::strerror(error) << "\n";
        // A command that already failed keeps its own status: 2 stays 2, while 0 becomes 1.
        return status == 0 ? 1 : status;
    }
    return status;
}

// Exit 2 means the arguments were not understood; exit 1 means that a command threw, with its
// message on standard error.
int RunCommandLine(const std::vector<std::string>& arguments) {
    hailstone::ParseResult parsed = hailstone::ParseCommandLine(arguments);
    if (!parsed.commandLine) {
        std::cerr << "hailstone: " << parsed.error << "\n"
                  << "Try 'hailstone --help'.\n";
        return 2;
    }
    // Set before any command runs, so the choice is already there when a game is built.
    hailstone::LanguageMgr::commandLineLanguage = parsed.commandLine->language;
    try {
        return Run(*parsed.commandLine);
    } catch (const std::exception& failure) {
        std::cerr << "hailstone: " << failure.what() << "\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    // Before anything else: a stop asked for at any moment of the start is seen, and a reader of
    // standard error that went away costs log lines (the writes fail), never the game.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // With the signal ignored, writing to a closed pipe returns an error instead of ending the
    // process. WithOutputWritten depends on this to report lost output.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    // Wraps every command, so even the help text counts as failed when it could not be written.
    return WithOutputWritten(RunCommandLine(arguments));
}
