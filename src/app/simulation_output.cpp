/*
 * Turns the finished records of a simulation into the contents of its output folder.
 * PrepareOutFolder has to succeed first, since WriteSimulationFiles creates no folder itself. Each
 * text is built in memory and then written in one go, while the figures are computed once and
 * shared by the summary and the plots. Failures are reported on the error stream and as a false
 * result, not thrown.
 */
#include "app/simulation_output.hpp"

#include "app/simulation_plots.hpp"
#include "app/simulation_progress.hpp"
#include "app/simulation_statistics.hpp"
#include "app/simulation_summary.hpp"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

namespace hailstone {

namespace {

// Binary mode keeps "\n" as one byte on every platform. The stream is closed before it is tested
// because buffered text may reach the disk only then, so a full disk shows up here.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        err << "simulate: cannot write " << path.string() << "\n";
        return false;
    }
    return true;
}

} // namespace

bool PrepareOutFolder(const std::filesystem::path& out, std::ostream& err) {
    // The error_code overloads report failures here instead of throwing. If the folder cannot be
    // examined, either it is refused as not empty or create_directories below names the reason.
    std::error_code error;
    if (std::filesystem::exists(out, error) &&
        (!std::filesystem::is_directory(out, error) || !std::filesystem::is_empty(out, error))) {
        err << "simulate: " << out.string()
            << " already exists and is not an empty folder; choose a new one with --out\n";
        return false;
    }
    std::filesystem::create_directories(out, error);
    // The error is tested rather than the return value, which is also false when an empty folder
    // was already there.
    if (error) {
        err << "simulate: cannot create " << out.string() << ": " << error.message() << "\n";
        return false;
    }
    return true;
}

void ReportThroughput(const SimulationManifest& manifest, std::ostream& err) {
    if (manifest.cpuSeconds > 0.0 && manifest.gameHours > 0.0) {
        char detail[128];
        std::snprintf(detail, sizeof detail, " (%.2f game hours in %.1f s of processor time)",
                      manifest.gameHours, manifest.cpuSeconds);
        err << "Throughput: " << ThroughputText(manifest.gameHours, manifest.cpuSeconds) << detail
            << ".\n";
    }
}

std::string StartOrigin(const std::string& exportName) {
    return exportName.empty() ? std::string("an empty data folder") : "the export " + exportName;
}

bool WriteSimulationFiles(const SimulationResults& results, const std::string& origin,
                          const std::filesystem::path& out, std::ostream& err) {
    std::ostringstream samples;
    WriteSamplesCsv(results, samples);
    std::ostringstream levels;
    WriteLevelsCsv(results, levels);
    const SimulationFigures figures = ComputeFigures(results);
    bool sound = WriteFile(out / "samples.csv", samples.str(), err);
    // WriteFile stands before `&& sound` so that a failed file does not keep the later ones from
    // being written.
    sound = WriteFile(out / "levels.csv", levels.str(), err) && sound;
    sound =
        WriteFile(out / "summary.txt", SimulationSummary(results, figures, origin), err) && sound;
    // Without runs there is nothing to plot, and that does not count as a failure.
    if (!results.runs.empty()) {
        if (std::string problem = DrawPlots(figures, static_cast<int>(results.runs.size()), out);
            !problem.empty()) {
            err << "simulate: no plots: " << problem << "\n";
            sound = false;
        }
    }
    return sound;
}

} // namespace hailstone
