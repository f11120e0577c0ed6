// Points in time as whole seconds since 1970-01-01T00:00:00Z, with the calendar arithmetic and the
// ISO 8601 text form the game stores; and moments as UTC text for log lines and file names.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace hailstone {

// A calendar date and time of day in UTC, as read from a text.
struct UtcDateTime {
    int64_t year = 1970;
    int month = 1; // 1 .. 12
    int day = 1;   // 1 .. days in the month
    int hour = 0;
    int minute = 0;
    int second = 0; // 0 .. 60: a leap second counts as the first second of the next minute
};

// The first and last years the readers accept; every second between them fits an int64_t many
// times over, so differences of two such times never overflow.
inline constexpr int64_t kEarliestYear = 1;
inline constexpr int64_t kLatestYear = 9999;

// Seconds since the epoch of a valid date and time (month and day in range for the year, hour
// 0 .. 23, minute 0 .. 59, second 0 .. 60, year kEarliestYear .. kLatestYear); empty otherwise.
std::optional<int64_t> UnixSeconds(const UtcDateTime& when);

// "2026-12-23T16:11:22Z": the same text on every device and in every locale.
// `seconds` must lie in the years kEarliestYear .. kLatestYear.
std::string FormatIso8601Utc(int64_t seconds);

// Reads exactly the form FormatIso8601Utc writes; anything else, including a date that does not
// exist, gives an empty result.
std::optional<int64_t> ParseIso8601Utc(std::string_view text);

// `when` in UTC through strftime's `format`, e.g. "%Y-%m-%dT%H:%M:%SZ".
inline std::string UtcText(std::time_t when, const char* format) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

} // namespace hailstone
