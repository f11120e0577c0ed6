// What the hailstone command line asks for, read into one value before anything runs.
#pragma once

#include "app/simulate_options.hpp"
#include "engine/services/ad_service.hpp"
#include "foundation/system_language.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hailstone {

enum class Command {
    Play,
    Headless,
    Replay,
    SaveExport,
    SaveImport,
    SaveBackups,
    SaveRestore,
    Simulate,
    CheckLayout,
    Help,
    Version
};

struct CommandLine {
    Command command = Command::Play;

    // The window.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool showFps = false;
    std::string screenshotPath;
    float screenshotAtSeconds = -1.0f; // game seconds; negative: no screenshot
    std::filesystem::path recordFile;  // `--record FILE`: the session's input goes here
    // `--screen NAME`: one of the screens the layout check opens, opened once the game is awake.
    std::string screen;

    // The headless runner. seconds x fps, rounded, is the number of frames played; it must fit a
    // 64-bit integer.
    double seconds = 60.0; // at least 0
    uint64_t seed = 1;
    int fps = 60; // kLeastFps .. kMostFps
    static constexpr int kLeastFps = 1;
    static constexpr int kMostFps = 1000;
    bool json = false;
    bool bot = true;
    AdOutcome ads = AdOutcome::Finished; // how every rewarded video ends (--ads)
    std::filesystem::path replayFile;    // `--headless --replay FILE`

    // Every command.
    std::optional<std::filesystem::path> dataDir;
    // Play in a window or headless: where the frame times go as CSV; empty: not measured.
    std::filesystem::path profilePath;
    // `--lang ko|ja|en`: the language of the texts for this run, whatever the device says.
    std::optional<Language> language;
    // The web server of the trusted clock, kept in the saved settings; checked when read. A
    // headless run asks a server only when this is given.
    std::optional<std::string> timeServer;

    // `save export FILE` / `save import FILE`.
    std::filesystem::path saveFile;
    // `save restore NAME`: a backup's file name as `save backups` lists it.
    std::string backupName;

    // `simulate`.
    SimulateOptions simulate;
};

struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error; // set when commandLine is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The text `hailstone --help` prints.
std::string UsageText();

} // namespace hailstone
