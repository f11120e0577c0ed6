// The debug log: one line per event, to stderr and to a log file in the data folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace hailstone {

// Each line reads "2026-12-23T16:11:22Z INFO DELAYED SAVE": the UTC time, the level (INFO for
// the game's debug lines, ERROR for errors) and the message, with control bytes, NULs and
// backslashes escaped so one event is always one readable line, and cut at kLongestMessage bytes
// with its full length noted. Error lines always reach stderr (a failed write there loses the
// line, nothing more); debug lines only when verbose. Every line goes to the log file once one is
// set; the file is rotated when a line would take it past kRotateBytes, keeping one old file
// ("<name>.1"), and each new file starts with the first line written since the file was set (the
// run's start line), so the newest file always says which run wrote it. Safe to call from any
// thread.
class Log {
public:
    static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;
    // Values from outside (the store, a file, the network, the command line) are shown this far
    // in a message: see Excerpt.
    static constexpr std::size_t kLongestValue = 256;
    // Whatever a message holds, its line never grows past about this many bytes.
    static constexpr std::size_t kLongestMessage = 2048;

    static void Debug(std::string_view message);
    static void Error(std::string_view message);

    // Appends to `path` from now on (the folder must exist); an empty path stops file logging.
    // Returns false, and logs to stderr only, when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    static void SetVerbose(bool verbose);

    // `message` as it is written: bytes below 0x20, 0x7f and the backslash become escapes (\n,
    // \t, \\, \x00), every other byte stays as it is.
    static std::string Escaped(std::string_view message);

    // `value` as a message shows it: whole when it has at most `longest` bytes, else its first
    // bytes (whole UTF-8 characters) followed by "... (N bytes)" with its full length.
    static std::string Excerpt(std::string_view value, std::size_t longest = kLongestValue);
};

} // namespace hailstone
