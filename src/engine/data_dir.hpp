// Where the player's data lives: the preferences store and the log file.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace hailstone {

inline constexpr std::string_view kPreferencesFileName = "preferences.sqlite3";
inline constexpr std::string_view kLogFileName = "hailstone.log";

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

} // namespace hailstone
