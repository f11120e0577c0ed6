/*
 * Turns each event into a JSON line and appends it to a log file that is rotated by size. Record
 * counts the event, builds the text with Line and passes it to Write, which rotates if needed and
 * then opens, appends and closes the file. Both share failing_, the result of the last attempt, so
 * that a run of failures is logged once.
 */
#include "engine/services/analytics.hpp"

#include "engine/core/log.hpp"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <system_error>

namespace hailstone {

namespace {

// JSON string content: quotes, backslashes and control characters escaped.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
}

} // namespace

std::string Analytics::Line(std::string_view event, std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    // Stays as the stamp if the time cannot be converted.
    char stamp[32] = "1970-01-01T00:00:00Z";
    if (gmtime_r(&seconds, &utc) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    }
    std::string line = "{\"time\":\"";
    line += stamp;
    line += "\",\"event\":\"";
    AppendEscaped(line, event);
    line += "\"}";
    return line;
}

void Analytics::SetDataDir(const std::filesystem::path& dataDir, std::uintmax_t capBytes) {
    if (dataDir.empty()) {
        file_.clear();
        rotated_.clear();
    } else {
        file_ = dataDir / kAnalyticsFileName;
        rotated_ = dataDir / kAnalyticsRotatedFileName;
    }
    capBytes_ = capBytes;
    // A new folder starts with a clean record, so its first failure is logged.
    failing_ = false;
}

void Analytics::Record(std::string_view event) noexcept {
    ++recorded_;
    if (file_.empty()) {
        return;
    }
    try {
        const auto now = clock_ ? clock_() : std::chrono::system_clock::now();
        const bool written = Write(Line(event, now) + "\n");
        // failing_ still holds the previous attempt's result here; it is updated only afterwards.
        if (written && failing_) {
            Log::Debug("analytics: writing to " + file_.string() + " works again");
        }
        failing_ = !written;
    } catch (const std::exception& failure) {
        if (!failing_) {
            Log::Error(std::string("analytics: cannot record an event: ") + failure.what());
        }
        failing_ = true;
    }
}

bool Analytics::Write(const std::string& line) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file_, error);
    // With a cap of 100, a 90-byte file takes a 10-byte line, but an 11-byte one rotates it first.
    // A missing file sets error and an empty one has size 0, so neither is rotated.
    if (!error && size > 0 && size + line.size() > capBytes_) {
        std::filesystem::rename(file_, rotated_, error);
        if (error && !failing_) {
            Log::Error("analytics: cannot move " + file_.string() + " to " + rotated_.string() +
                       ": " + error.message());
            return false;
        }
    }
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line;
    // Flushing first makes a failed disk write show in the stream state tested next.
    out.flush();
    if (!out) {
        if (!failing_) {
            Log::Error("analytics: cannot write to " + file_.string());
        }
        return false;
    }
    return true;
}

} // namespace hailstone
