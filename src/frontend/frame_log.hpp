// The window's own frame profile: where each frame's CPU time went, one CSV line per frame (with
// the monotonic clock's reading when the frame was logged, after its present), and the spread
// of the game's share at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

namespace hailstone {

// CPU time of the calling thread, in seconds; what the frame itself spends, not what it waits.
double ThreadCpuSeconds();

struct FrameTimes {
    double sceneMs = 0.0;       // Scene::Frame: the game's rules, physics and routines
    double drawMs = 0.0;        // our painters: the scene turned into draw calls
    double presentMs = 0.0;     // SDL_RenderPresent: the renderer's share, not ours
    std::size_t textMisses = 0; // texts rendered anew in the frame

    // What the game's own code costs the frame.
    double OurMs() const { return sceneMs + drawMs; }
};

class FrameLog {
public:
    // Writes the CSV to `path` line by line; a file that cannot be opened is reported on `out`
    // when the log closes, and the frames are still summed up.
    FrameLog(const std::filesystem::path& path, std::ostream& out);
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;
    // Prints the median, 99th percentile and worst of our share to `out`.
    ~FrameLog();

    void Add(const FrameTimes& times);

    // "our share of the frame: p50 X ms, p99 Y ms, max Z ms over N frames".
    static std::string Summary(std::vector<double> ourMs);

private:
    std::filesystem::path path_;
    std::ofstream file_;
    std::ostream* out_;
    std::vector<double> ourMs_;
};

} // namespace hailstone
