// The breakdown of a headless run's time: each phase of the frame beside Box2D's own step.
#pragma once

#include "app/headless_run.hpp"
#include "engine/core/frame_profile.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace hailstone {

// The breakdown as CSV: one line per phase with its seconds, microseconds per frame, share of
// the wall-clock time of the frames and its size against the Box2D step. `framesSeconds` is the
// wall-clock time the frames took: setting the game up and closing it are no frame's.
std::string HeadlessProfileCsv(const FrameProfile& profile, const RunSummary& summary,
                               double framesSeconds);

// Writes the CSV to `path` and a table for people to `out`: the phases, what the game and the
// engine add to the Box2D step as a share of it, and the real-time multiple. A file that cannot
// be written is reported on `out`; the run's result stands. The real-time multiple is the whole
// run's, set-up included.
void ReportHeadlessProfile(const FrameProfile& profile, const RunSummary& summary,
                           double framesSeconds, const std::filesystem::path& path,
                           std::ostream& out);

} // namespace hailstone
