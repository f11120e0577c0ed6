/*
 * Logs each frame's times as a CSV row on disk and also keeps the game's share in memory, from
 * which the destructor prints the closing summary even when the file could not be written.
 */
#include "frontend/frame_log.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <ostream>

namespace hailstone {

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

FrameLog::FrameLog(const std::filesystem::path& path, std::ostream& out)
    : path_(path), file_(path, std::ios::binary | std::ios::trunc), out_(&out) {
    file_ << "frame,scene_ms,draw_ms,present_ms,our_ms,text_misses,presented_at_s\n";
}

FrameLog::~FrameLog() {
    // Stream failures stick, so this check after the last flush also catches a failed open or an
    // earlier failed row.
    file_.flush();
    if (!file_) {
        *out_ << "profile: could not write " << path_.string() << "\n";
    }
    *out_ << Summary(ourMs_) << "\n";
}

void FrameLog::Add(const FrameTimes& times) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[160];
    // The push comes later, so size() + 1 numbers frames from 1. Nanoseconds are padded to nine
    // digits: 5 s and 1200 ns give 5.000001200.
    std::snprintf(line, sizeof line, "%zu,%.4f,%.4f,%.4f,%.4f,%zu,%lld.%09ld\n", ourMs_.size() + 1,
                  times.sceneMs, times.drawMs, times.presentMs, times.OurMs(), times.textMisses,
                  static_cast<long long>(now.tv_sec), now.tv_nsec);
    file_ << line;
    // Each line is out at once, so a tool can read the first frames while the game runs.
    file_.flush();
    ourMs_.push_back(times.OurMs());
}

std::string FrameLog::Summary(std::vector<double> ourMs) {
    if (ourMs.empty()) {
        return "our share of the frame: no frames";
    }
    std::sort(ourMs.begin(), ourMs.end());
    // With 10 frames, p50 reads index 5 and p99 index 9 (9.9 cut down); the cap keeps a share of 1
    // in range.
    const auto at = [&](double share) {
        return ourMs[std::min(ourMs.size() - 1, static_cast<std::size_t>(share * ourMs.size()))];
    };
    char text[160];
    std::snprintf(text, sizeof text,
                  "our share of the frame: p50 %.3f ms, p99 %.3f ms, max %.3f ms over %zu frames",
                  at(0.5), at(0.99), ourMs.back(), ourMs.size());
    return text;
}

} // namespace hailstone
