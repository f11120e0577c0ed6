// Where the player's data lives: the preferences store and the log file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace hailstone {

inline constexpr std::string_view kPreferencesFileName = "preferences.sqlite3";
inline constexpr std::string_view kLogFileName = "hailstone.log";
inline constexpr std::string_view kLockFileName = "hailstone.lock";

// "$XDG_DATA_HOME/hailstone" when that variable holds an absolute path, else
// "$HOME/.local/share/hailstone". Null or empty arguments count as unset. Throws
// std::runtime_error when neither gives a folder, saying to pass --data-dir instead.
std::filesystem::path DataDirFromEnvironment(const char* xdgDataHome, const char* home);

// The folder to use: `chosen` (from --data-dir) when given, else the one the environment names;
// created with its parents when missing. Throws std::runtime_error when it cannot be created or
// is not a folder.
std::filesystem::path PrepareDataDir(const std::optional<std::filesystem::path>& chosen);

std::filesystem::path PreferencesFilePath(const std::filesystem::path& dataDir);
std::filesystem::path LogFilePath(const std::filesystem::path& dataDir);
std::filesystem::path LockFilePath(const std::filesystem::path& dataDir);

// Keeps one process at a time on a data folder: an advisory lock (flock) on its lock file, held
// while the object lives and released by the kernel when the process ends in any way, SIGKILL
// included. Everything that writes the progress (a game, a headless run, a save import) holds it.
class DataDirLock {
public:
    // Takes the lock at once or throws std::runtime_error naming the folder (and the process
    // that holds it, when it says); never waits.
    static DataDirLock Acquire(const std::filesystem::path& dataDir);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace hailstone
