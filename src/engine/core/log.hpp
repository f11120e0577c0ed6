// The debug log: one line per event, to stderr and to a log file in the data folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hailstone {

// Each line reads "2026-12-23T16:11:22Z INFO DELAYED SAVE": the UTC time, the level (INFO for
// the game's debug lines, ERROR for errors) and the message, with control bytes, NULs and
// backslashes escaped so one event is always one readable line. Error lines always reach stderr;
// debug lines only when verbose. Every line goes to the log file once one is set; the file is
// rotated when a line would take it past kRotateBytes, keeping one old file ("<name>.1").
// Safe to call from any thread.
class Log {
public:
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

    static void Debug(std::string_view message);
    static void Error(std::string_view message);

    // Appends to `path` from now on (the folder must exist); an empty path stops file logging.
    // Returns false, and logs to stderr only, when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    static void SetVerbose(bool verbose);

    // `message` as it is written: bytes below 0x20, 0x7f and the backslash become escapes (\n,
    // \t, \\, \x00), every other byte stays as it is.
    static std::string Escaped(std::string_view message);
};

} // namespace hailstone
