// The analytics service: each recorded event becomes one JSON line in a file in the data folder.
// Nothing leaves the machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hailstone {

inline constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";
// The older lines after a rotation; a second rotation replaces it.
inline constexpr std::string_view kAnalyticsRotatedFileName = "analytics.1.jsonl";

class Analytics {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // The file stays below this size (unless one line alone is longer): the line that would pass
    // it first moves the file to the rotated name.
    static constexpr std::uintmax_t kDefaultCapBytes = 1024 * 1024;

    // Records into kAnalyticsFileName in `dataDir` from now on; an empty path stops recording.
    void SetDataDir(const std::filesystem::path& dataDir,
                    std::uintmax_t capBytes = kDefaultCapBytes);
    // The wall clock that stamps the lines; the system clock unless set.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Appends {"time":"2026-12-23T16:11:22Z","event":"<name>"}. Without a data folder the event is
    // only counted. A write that fails is logged (once, until a write succeeds again) and never
    // reaches the caller.
    void Record(std::string_view event) noexcept;

    // Events recorded since start, written or not.
    int64_t EventsRecorded() const { return recorded_; }

    const std::filesystem::path& FilePath() const { return file_; }
    const std::filesystem::path& RotatedFilePath() const { return rotated_; }

    // The line Record writes for `event` at `when`, without its line break.
    static std::string Line(std::string_view event, std::chrono::system_clock::time_point when);

private:
    bool Write(const std::string& line);

    std::filesystem::path file_;
    std::filesystem::path rotated_;
    std::uintmax_t capBytes_ = kDefaultCapBytes;
    Clock clock_;
    int64_t recorded_ = 0;
    bool failing_ = false;
};

} // namespace hailstone
