// The breakdown of a headless run's time: each phase of the frame beside Box2D's own step.
#pragma once

#include "app/headless_run.hpp"
#include "engine/frame_profile.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace hailstone {

// The breakdown as CSV: one line per phase with its seconds, microseconds per frame, share of
// the wall-clock time and its size against the Box2D step.
std::string HeadlessProfileCsv(const FrameProfile& profile, const RunSummary& summary);

// Writes the CSV to `path` and a table for people to `out`: the phases, what the game and the
// engine add to the Box2D step as a share of it, and the real-time multiple. A file that cannot
// be written is reported on `out`; the run's result stands.
void ReportHeadlessProfile(const FrameProfile& profile, const RunSummary& summary,
                           const std::filesystem::path& path, std::ostream& out);

} // namespace hailstone
