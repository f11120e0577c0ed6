// What the hailstone command line asks for, read into one value before anything runs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hailstone {

enum class Command { Play, Headless, SaveExport, SaveImport, Help, Version };

struct CommandLine {
    Command command = Command::Play;

    // The window.
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool showFps = false;
    std::string screenshotPath;
    float screenshotAtSeconds = -1.0f; // game seconds; negative: no screenshot

    // The headless runner.
    double seconds = 60.0;
    uint64_t seed = 1;
    int fps = 60;
    bool json = false;
    bool bot = true;

    // Every command.
    std::optional<std::filesystem::path> dataDir;
    // Play in a window or headless: where the frame times go as CSV; empty: not measured.
    std::filesystem::path profilePath;

    // `save export FILE` / `save import FILE`.
    std::filesystem::path saveFile;
};

struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error; // set when commandLine is empty
};

ParseResult ParseCommandLine(const std::vector<std::string>& arguments);

// The text `hailstone --help` prints.
std::string UsageText();

} // namespace hailstone
