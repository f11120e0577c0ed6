/*
 * Shows where the time of a headless run went, as a CSV file and as a table for people. Both take
 * each phase's seconds from the FrameProfile and pass them through FiguresOf, so their numbers
 * agree, and both end with the time that no phase covers.
 */
#include "app/headless_profile.hpp"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

namespace hailstone {

namespace {

struct PhaseFigures {
    double seconds;
    double microsPerFrame;
    double shareOfWall;
    double shareOfBox2D;
};

// Relates one phase's seconds to the frames, their wall-clock time and the Box2D step. With 0.6 s
// over 3600 frames, 1.2 s of wall time and 0.4 s of Box2D, it gives 166.667 microseconds, 0.5 and
// 1.5. A run without frames or time divides by 1, and without a Box2D time that share is 0.
PhaseFigures FiguresOf(double seconds, const FrameProfile& profile, const RunSummary& summary,
                       double framesSeconds) {
    const double frames = summary.frames > 0 ? static_cast<double>(summary.frames) : 1.0;
    const double wall = framesSeconds > 0.0 ? framesSeconds : 1.0;
    const double box2d = profile[FramePhase::Box2DStep];
    return {seconds, seconds * 1e6 / frames, seconds / wall, box2d > 0.0 ? seconds / box2d : 0.0};
}

// The frames' wall-clock time no phase accounts for: the loop, the clock reads, progress lines.
double Unaccounted(const FrameProfile& profile, double framesSeconds) {
    const double rest = framesSeconds - profile.Total();
    // Held at 0 in case the phases add up to slightly more than the time measured around them.
    return rest > 0.0 ? rest : 0.0;
}

// Always passes four numbers; printf ignores those that the format does not use, so callers fill
// up with 0.0. Text beyond 127 characters is cut off.
std::string Format(const char* format, double a, double b, double c, double d) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    return line;
}

} // namespace

std::string HeadlessProfileCsv(const FrameProfile& profile, const RunSummary& summary,
                               double framesSeconds) {
    std::ostringstream csv;
    csv << "phase,seconds,us_per_frame,share_of_wall,share_of_box2d_step\n";
    const auto row = [&](std::string_view name, double seconds) {
        const PhaseFigures f = FiguresOf(seconds, profile, summary, framesSeconds);
        csv << name
            << Format(",%.6f,%.3f,%.4f,%.4f", f.seconds, f.microsPerFrame, f.shareOfWall,
                      f.shareOfBox2D)
            << "\n";
    };
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        row(FramePhaseName(phase), profile[phase]);
    }
    row("unaccounted", Unaccounted(profile, framesSeconds));
    return csv.str();
}

void ReportHeadlessProfile(const FrameProfile& profile, const RunSummary& summary,
                           double framesSeconds, const std::filesystem::path& path,
                           std::ostream& out) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << HeadlessProfileCsv(profile, summary, framesSeconds);
    // The flush brings out errors of buffered writes, and it fails as well when the file could not
    // be opened.
    if (!file.flush()) {
        out << "profile: could not write " << path.string() << "\n";
    }
    out << "phase               us/frame   share of wall   against the Box2D step\n";
    const auto line = [&](std::string_view name, double seconds) {
        const PhaseFigures f = FiguresOf(seconds, profile, summary, framesSeconds);
        std::string padded(name);
        // Pads to the column width, but would also cut a phase name longer than 18 characters.
        padded.resize(18, ' ');
        out << padded
            << Format("%9.3f   %12.1f %%   %18.1f %%\n", f.microsPerFrame, f.shareOfWall * 100.0,
                      f.shareOfBox2D * 100.0, 0.0);
    };
    for (std::size_t i = 0; i < kFramePhaseCount; ++i) {
        const auto phase = static_cast<FramePhase>(i);
        line(FramePhaseName(phase), profile[phase]);
    }
    const double rest = Unaccounted(profile, framesSeconds);
    line("unaccounted", rest);
    const double box2d = profile[FramePhase::Box2DStep];
    // With phases of 1.0 s in total, 0.4 s of them Box2D, and 0.2 s unaccounted, 0.8 s are added,
    // which prints as 200.0 % of the step.
    const double added = profile.Total() - box2d + rest;
    const double multiple =
        summary.wallSeconds > 0.0 ? summary.simSeconds / summary.wallSeconds : 0.0;
    out << Format("everything but the Box2D step: %.1f %% of the step; %.0fx real time\n",
                  box2d > 0.0 ? added / box2d * 100.0 : 0.0, multiple, 0.0, 0.0);
}

} // namespace hailstone
