// The data directory: found from the environment or the command line, created when missing.
#include "engine/store/data_dir.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace hailstone {
namespace {

constexpr std::string_view kFolderName = "hailstone";

bool IsSet(const char* value) {
    return value != nullptr && value[0] != '\0';
}

} // namespace

// With XDG_DATA_HOME "data" and HOME "/home/a", the relative path is passed over and the result is
// "/home/a/.local/share/hailstone".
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
    std::filesystem::path dir =
        chosen ? *chosen
               : DataDirFromEnvironment(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    // The error_code overloads do not throw filesystem_error for a failed call, so a failure
    // leaves here as a runtime_error that names the folder. A folder that already exists is no
    // error.
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw std::runtime_error("cannot create the data directory " + dir.string() + ": " +
                                 error.message());
    }
    if (!std::filesystem::is_directory(dir, error)) {
        throw std::runtime_error("the data directory " + dir.string() + " is not a folder");
    }
    return dir;
}

std::filesystem::path PreferencesFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kPreferencesFileName;
}

std::filesystem::path LogFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kLogFileName;
}

std::filesystem::path LockFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kLockFileName;
}

namespace {

// What the holder wrote into the lock file: its process id, or nothing when it says nothing.
std::string HolderOf(int fd) {
    char text[32] = {};
    // Reads from offset 0 whatever the descriptor's position, and one byte less than the buffer
    // holds. A failed read gives -1 and so an empty text.
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) {
        pid.pop_back();
    }
    // Only a text made wholly of digits reaches the message: "4321\n" becomes " (process 4321)",
    // while an empty or half-written file adds nothing.
    const bool digits = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos;
    return digits ? " (process " + pid + ")" : "";
}

} // namespace

DataDirLock DataDirLock::Acquire(const std::filesystem::path& dataDir) {
    const std::filesystem::path path = LockFilePath(dataDir);
    // Opened without O_TRUNC, because the file may still carry the process id of a holder, which
    // HolderOf reads. O_CLOEXEC keeps a program started by exec from inheriting the descriptor and
    // holding the lock on after this process has ended.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot open the lock file " + path.string() + ": " +
                                 std::strerror(errno));
    }
    // Owns the descriptor from here on, so the throws below close it through the destructor.
    DataDirLock lock(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since building the message may change errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            throw std::runtime_error("the data folder " + dataDir.string() +
                                     " is in use by another hailstone" + HolderOf(fd) +
                                     " (a game, a headless run or a save import); close it and "
                                     "try again");
        }
        throw std::runtime_error("cannot lock the data folder " + dataDir.string() + ": " +
                                 std::strerror(error));
    }
    // Only a help for the message above; the lock itself is what counts.
    const std::string pid = std::to_string(getpid()) + "\n";
    // Written only once the lock is held, so a refused process cannot wipe the holder's id.
    // Without the truncation, "123\n" over an older "98765\n" would leave "123\n5\n".
    if (ftruncate(fd, 0) == 0) {
        (void)!pwrite(fd, pid.data(), pid.size(), 0);
    }
    return lock;
}

// Leaves -1 behind, so that the moved-from object closes nothing and the lock has one owner.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number, to be
    // closed again later.
    if (this != &other) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    // Closing the last descriptor releases the lock.
    if (fd_ >= 0) {
        close(fd_);
    }
}

} // namespace hailstone
