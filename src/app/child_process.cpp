/*
 * Starts a program, gathers the lines it writes to a pipe, signals it, and collects its exit code
 * and processor time. `readFd_` is negative when there is no pipe left to read, and `exitCode_`
 * stays empty until Wait has collected the child. From then on the process number may belong to
 * another process, so the methods use the stored results instead. The destructor ends and collects
 * a child that nobody waited for.
 */
#include "app/child_process.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace hailstone {

namespace {

// The error number is a parameter because posix_spawnp returns its error instead of setting errno.
[[noreturn]] void Fail(const std::string& what, int error) {
    throw std::runtime_error(what + ": " + std::strerror(error));
}

// Owns the file actions of one spawn.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
    if (options.arguments.empty()) {
        throw std::runtime_error("no program to start");
    }
    int pipeFds[2] = {-1, -1};
    // Both ends close themselves when the child's program starts. The copy made below under the
    // number `pipedOutput` does not inherit that flag, so it alone stays open there.
    if (options.pipedOutput != 0 && pipe2(pipeFds, O_CLOEXEC) != 0) {
        Fail("cannot make a pipe", errno);
    }
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.Get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (options.outputFile) {
        posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, options.outputFile->c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The actions run in this order: standard error joins the file first, so a pipe put on
        // standard output afterwards leaves the errors going to the file.
        posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
    }
    if (options.pipedOutput != 0) {
        posix_spawn_file_actions_adddup2(actions.Get(), pipeFds[1], options.pipedOutput);
    }
    if (options.workingDir) {
        // Comes after the output file is opened, so a relative output path still starts from the
        // parent's folder.
        posix_spawn_file_actions_addchdir_np(actions.Get(), options.workingDir->c_str());
    }

    std::vector<char*> argv;
    for (const std::string& argument : options.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int error = posix_spawnp(&pid_, argv[0], actions.Get(), nullptr, argv.data(), environ);
    if (options.pipedOutput != 0) {
        // While the parent held a write end, reading would never reach the end of the output, even
        // after the child had quit.
        close(pipeFds[1]);
        readFd_ = pipeFds[0];
    }
    if (error != 0) {
        // The destructor does not run for a constructor that throws, so the read end is closed
        // here.
        if (readFd_ >= 0) {
            close(readFd_);
        }
        Fail("cannot start " + options.arguments[0], error);
    }
    if (readFd_ >= 0) {
        // Only the parent's end becomes non-blocking; the child's writes wait as usual when the
        // pipe is full.
        fcntl(readFd_, F_SETFL, fcntl(readFd_, F_GETFL) | O_NONBLOCK);
    }
}

ChildProcess::~ChildProcess() {
    // Closed before the wait, so a child stuck writing to a full pipe is not waited for while
    // nobody reads.
    if (readFd_ >= 0) {
        close(readFd_);
    }
    if (!exitCode_) {
        Signal(SIGTERM);
        Wait();
    }
}

bool ChildProcess::ReadLines(std::vector<std::string>& lines) {
    if (readFd_ < 0) {
        return false;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(readFd_, buffer, sizeof buffer);
        if (got > 0) {
            partial_.append(buffer, static_cast<size_t>(got));
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // No data for now leaves the pipe open; end of file or any other error counts as its end.
        const bool open = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        size_t start = 0;
        // With "ab\ncd" gathered, "ab" is handed out and "cd" stays for the next call; a later
        // "e\n" completes it as "cde".
        for (size_t end = partial_.find('\n'); end != std::string::npos;
             end = partial_.find('\n', start)) {
            lines.push_back(partial_.substr(start, end - start));
            start = end + 1;
        }
        partial_.erase(0, start);
        if (!open) {
            // The last line may lack its newline and is handed out when the pipe ends.
            if (!partial_.empty()) {
                lines.push_back(std::move(partial_));
                partial_.clear();
            }
            close(readFd_);
            readFd_ = -1;
        }
        return open;
    }
}

void ChildProcess::Signal(int signalNumber) const {
    // A pid of 0 or -1 would make kill reach a whole group of processes.
    if (!exitCode_ && pid_ > 0) {
        kill(pid_, signalNumber);
    }
}

int ChildProcess::Wait() {
    if (exitCode_) {
        return *exitCode_;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid_, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            // Recorded so that later calls return at once instead of waiting again.
            exitCode_ = 1;
            return *exitCode_;
        }
    }
    // An exit with 3 gives 3; an end by SIGTERM, signal 15, gives 143.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * 1e-6;
    };
    cpuSeconds_ = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return *exitCode_;
}

double ChildProcess::CpuSeconds() const {
    if (exitCode_) {
        return cpuSeconds_;
    }
    // Fields 14 and 15 of /proc/PID/stat, in clock ticks; the name in field 2 may hold spaces,
    // so the count starts after its closing parenthesis.
    std::ifstream file("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The last parenthesis is sought, since the name may contain some of its own.
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0.0;
    }
    std::istringstream fields(text.substr(close + 1));
    std::string field;
    // The text now starts at field 3, so eleven fields are dropped and the next two read are 14
    // and 15.
    for (int skipped = 3; skipped <= 13 && fields >> field; ++skipped) {
    }
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!(fields >> user >> system)) {
        return 0.0;
    }
    // At 100 ticks a second, 250 ticks make 2.5 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace hailstone
