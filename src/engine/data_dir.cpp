// The data directory: found from the environment or the command line, created when missing.
#include "engine/data_dir.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hailstone {
namespace {

constexpr std::string_view kFolderName = "hailstone";

// getenv gives null for a variable that is not set.
bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

std::filesystem::path DataDirFromEnvironment(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by that convention's own rule and is ignored.
    if (IsSet(xdgDataHome) && std::filesystem::path(xdgDataHome).is_absolute()) {
        return std::filesystem::path(xdgDataHome) / kFolderName;
    }
    if (IsSet(home)) {
        return std::filesystem::path(home) / ".local" / "share" / kFolderName;
    }
    throw std::runtime_error(
        "cannot find a data directory: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR");
}

std::filesystem::path PrepareDataDir(const std::optional<std::filesystem::path>& chosen) {
    // With `chosen` given, the environment is not consulted, so a missing HOME cannot make this
    // throw.
    const std::filesystem::path dir =
        chosen ? *chosen
               : DataDirFromEnvironment(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    std::error_code error;
    // The result is ignored because it is false for a folder that already exists; only `error`
    // tells of a failure.
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw std::runtime_error("cannot create the data directory " + dir.string() + ": " +
                                 error.message());
    }
    // Also catches a path that cannot be queried, since this overload then returns false instead
    // of throwing.
    if (!std::filesystem::is_directory(dir, error)) {
        throw std::runtime_error("the data directory " + dir.string() + " is not a folder");
    }
    return dir;
}

// Only joins the names; the folder must already have been made by PrepareDataDir, and the file may
// not exist yet.
std::filesystem::path PreferencesFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kPreferencesFileName;
}

std::filesystem::path LogFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kLogFileName;
}

} // namespace hailstone
