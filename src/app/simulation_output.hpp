// The files a simulation leaves in its folder, from its games' records: samples.csv, levels.csv,
// summary.txt and the plots. A run of all seeds and a merge of its shards both write them here, so
// the two give the same bytes.
#pragma once

#include "app/simulation_manifest.hpp"
#include "app/simulation_results.hpp"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace hailstone {

// Makes `out` for a simulation's files. A folder that already holds files may hold another
// simulation, or games that would not start from an empty data folder: it is refused.
bool PrepareOutFolder(const std::filesystem::path& out, std::ostream& err);

// `origin` says what the games started from, as the summary puts it. Returns false (with the
// reason on `err`) when a file or the plots could not be written.
bool WriteSimulationFiles(const SimulationResults& results, const std::string& origin,
                          const std::filesystem::path& out, std::ostream& err);

// The summary's words for the games' start: an empty data folder or the export of this name.
std::string StartOrigin(const std::string& exportName);

// "Throughput: N game hours per core-hour (...)" when the games' processor time is known.
void ReportThroughput(const SimulationManifest& manifest, std::ostream& err);

} // namespace hailstone
