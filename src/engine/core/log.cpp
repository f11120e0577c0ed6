#include "engine/core/log.hpp"

#include "engine/core/utc_time.hpp"

#include <ctime>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <system_error>

namespace hailstone {

namespace {

struct LogState {
    std::mutex mutex;
    std::filesystem::path path;
    std::ofstream file;
    std::uintmax_t fileBytes = 0;
    // The first line written to the file since it was set, repeated at the top of each new file.
    std::string startLine;
    bool verbose = false;
};

LogState& State() {
    static LogState state;
    return state;
}

// Opens state.path for appending and notes how much it holds already. Mutex held.
bool OpenFile(LogState& state) {
    state.file.close();
    state.file.clear();
    state.file.open(state.path, std::ios::app | std::ios::binary);
    if (!state.file.is_open()) {
        return false;
    }
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(state.path, error);
    state.fileBytes = error ? 0 : size;
    return true;
}

// Moves the full file to "<name>.1", replacing the older one, and starts an empty file. Mutex
// held. When the move fails the file goes on growing rather than losing lines.
void Rotate(LogState& state) {
    state.file.close();
    std::filesystem::path old = state.path;
    old += ".1";
    std::error_code error;
    std::filesystem::rename(state.path, old, error);
    if (!OpenFile(state)) {
        std::cerr << "ERROR cannot reopen the log file " << state.path.string() << '\n';
        std::cerr.clear();
    }
}

// Appends `line` to the file and flushes it at once: the game may be killed at any moment.
void Append(LogState& state, const std::string& line) {
    state.file << line;
    state.file.flush();
    state.fileBytes += line.size();
}

void Write(std::string_view level, std::string_view message, bool toStderr) {
    const std::string line = UtcText(std::time(nullptr), "%Y-%m-%dT%H:%M:%SZ") + " " +
                             std::string(level) + " " +
                             Log::Escaped(Log::Excerpt(message, Log::kLongestMessage)) + "\n";
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    if (toStderr) {
        std::cerr << line;
        // A closed or broken standard error loses this line; the next one tries again.
        std::cerr.clear();
    }
    if (!state.file.is_open()) {
        return;
    }
    if (state.fileBytes > 0 && state.fileBytes + line.size() > Log::kRotateBytes) {
        Rotate(state);
        if (!state.file.is_open()) {
            return;
        }
        if (!state.startLine.empty()) {
            Append(state, state.startLine);
        }
    }
    if (state.startLine.empty()) {
        state.startLine = line;
    }
    Append(state, line);
}

} // namespace

std::string Log::Escaped(std::string_view message) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(message.size());
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

std::string Log::Excerpt(std::string_view value, std::size_t longest) {
    if (value.size() <= longest) {
        return std::string(value);
    }
    std::size_t cut = longest;
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xc0) == 0x80) {
        --cut;
    }
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(value.size()) + " bytes)";
}

void Log::Debug(std::string_view message) {
    Write("INFO", message, State().verbose);
}

void Log::Error(std::string_view message) {
    Write("ERROR", message, true);
}

bool Log::SetFile(const std::filesystem::path& path) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    state.file.close();
    state.file.clear();
    state.path = path;
    state.fileBytes = 0;
    state.startLine.clear();
    if (path.empty()) {
        return true;
    }
    if (!OpenFile(state)) {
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
