// A private X server for window tests: Xvfb on the first free display number, started by the test
// and stopped with it.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace hailstone::testing_support {

class XvfbDisplay {
public:
    // Looks for Xvfb on PATH; an empty result means the binary is not installed.
    static std::string FindBinary() {
        const char* path = std::getenv("PATH");
        std::string directories = path != nullptr ? path : "/usr/bin";
        std::size_t start = 0;
        while (start <= directories.size()) {
            const std::size_t end = std::min(directories.find(':', start), directories.size());
            const std::filesystem::path candidate =
                std::filesystem::path(directories.substr(start, end - start)) / "Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate.string();
            }
            start = end + 1;
        }
        return {};
    }

    // Starts the server with a screen of the given size and waits for its socket; Ok() tells
    // whether it came up.
    XvfbDisplay(int width, int height) {
        const std::string binary = FindBinary();
        if (binary.empty()) {
            return;
        }
        for (int number = 90; number < 140 && pid_ <= 0; ++number) {
            if (std::filesystem::exists(SocketPath(number)) ||
                std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock")) {
                continue;
            }
            Start(binary, number, width, height);
        }
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool Ok() const { return pid_ > 0; }
    // The value for DISPLAY, such as ":93".
    std::string Name() const { return ":" + std::to_string(number_); }

private:
    static pid_t LockOwner(int number) {
        std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
        long owner = -1;
        lock >> owner;
        return static_cast<pid_t>(owner);
    }

    static std::filesystem::path SocketPath(int number) {
        return "/tmp/.X11-unix/X" + std::to_string(number);
    }

    void Start(const std::string& binary, int number, int width, int height) {
        const std::string display = ":" + std::to_string(number);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const pid_t pid = fork();
        if (pid == 0) {
            // Quiet: Xvfb's start-up chatter is not the test's output. -noreset: by default the
            // server resets when its last client leaves, and a window opened during the reset
            // finds no display (a test that opens two windows one after the other, on a busy
            // machine).
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(binary.c_str(), "Xvfb", display.c_str(), "-screen", "0", screen.c_str(),
                  "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        if (pid < 0) {
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // The socket may be another test's server on the same number: the lock file names
            // the server that owns the display.
            if (std::filesystem::exists(SocketPath(number)) && LockOwner(number) == pid) {
                pid_ = pid;
                number_ = number;
                return;
            }
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                return; // it exited: the number was taken after all, try the next
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }

    pid_t pid_ = -1;
    int number_ = -1;
};

} // namespace hailstone::testing_support
