// The debug log: one line per message, to stderr and to a log file.
#pragma once

#include <filesystem>
#include <string_view>

namespace hailstone {

// Error lines always reach stderr; debug lines only when verbose. Every line goes to the log file
// once one is set. Safe to call from any thread.
class Log {
public:
    static void Debug(std::string_view message);
    static void Error(std::string_view message);

    // Appends to `path` from now on (the folder must exist); an empty path stops file logging.
    // Returns false, and logs to stderr only, when the file cannot be opened.
    static bool SetFile(const std::filesystem::path& path);
    static void SetVerbose(bool verbose);
};

} // namespace hailstone
