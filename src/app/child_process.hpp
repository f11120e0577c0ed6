// Another program run beside this one, with one of its outputs read back line by line. The balance
// simulator runs its games and the plotting tool this way; no shell is involved, so no argument is
// ever read as a command.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hailstone {

struct ChildOptions {
    // arguments[0] is the program: a path, or a name looked up on PATH.
    std::vector<std::string> arguments;
    // The output to read back through ReadLines: 1 (stdout), 2 (stderr) or 0 for none.
    int pipedOutput = 1;
    // When set, the child's stdout and stderr (except a piped one) go to this file instead.
    std::optional<std::filesystem::path> outputFile;
    std::optional<std::filesystem::path> workingDir;
};

class ChildProcess {
public:
    // Starts the program. Throws std::runtime_error when it cannot be started (a program that is
    // not found on PATH ends at once with exit code 127 instead).
    explicit ChildProcess(const ChildOptions& options);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child that was not waited for is asked to stop (SIGTERM) and waited for, so none is left
    // running or behind as a zombie.
    ~ChildProcess();

    pid_t Pid() const { return pid_; }
    // The read end of the piped output, -1 once it is closed; for poll().
    int OutputFd() const { return readFd_; }

    // Reads what the child has written without blocking, and appends each complete line to
    // `lines` (without its newline). Returns false once the output is closed and drained.
    bool ReadLines(std::vector<std::string>& lines);

    void Signal(int signalNumber) const;

    // Waits for the end of the child: its exit code, or 128 + the signal that ended it.
    int Wait();

    // The processor time the child has used so far (user and system), all of it once waited for.
    double CpuSeconds() const;

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
    std::string partial_; // the start of a line whose newline has not come yet
    std::optional<int> exitCode_;
    double cpuSeconds_ = 0.0; // once waited for
};

} // namespace hailstone
