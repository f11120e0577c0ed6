/*
 * Puts a level prefix before each message and passes it to one shared writer, which holds a mutex
 * while it prints to stderr and appends to the file, so lines from different threads do not mix.
 */
#include "engine/log.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>

namespace hailstone {

namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool verbose = false;
};

LogState& State() {
    // Built on the first call, so code that runs during static initialisation can log too.
    static LogState state;
    return state;
}

void Write(std::string_view level, std::string_view message, bool toStderr) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (toStderr) {
        std::cerr << level << message << '\n';
    }
    if (state.file.is_open()) {
        state.file << level << message << '\n';
        // Flushed at once: the game may be killed at any moment.
        state.file.flush();
    }
}

} // namespace

void Log::Debug(std::string_view message) {
    Write("", message, State().verbose);
}

void Log::Error(std::string_view message) {
    Write("ERROR ", message, true);
}

bool Log::SetFile(const std::filesystem::path& path) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.file.close();
    // Closing a stream with no open file sets its failbit; this clears it.
    state.file.clear();
    if (path.empty()) {
        return true;
    }
    state.file.open(path, std::ios::app);
    if (!state.file.is_open()) {
        // Written directly, as Log::Error would lock the mutex already held here.
        std::cerr << "ERROR cannot open the log file " << path.string() << '\n';
        return false;
    }
    return true;
}

void Log::SetVerbose(bool verbose) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.verbose = verbose;
}

} // namespace hailstone
