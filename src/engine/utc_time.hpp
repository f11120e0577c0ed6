// A moment as UTC text, for log lines and for the names of kept files.
#pragma once

#include <ctime>
#include <string>

namespace hailstone {

// `when` in UTC through strftime's `format`, e.g. "%Y-%m-%dT%H:%M:%SZ".
inline std::string UtcText(std::time_t when, const char* format) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[64];
    const std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

} // namespace hailstone
