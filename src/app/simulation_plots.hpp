// The balance simulator's plots, drawn by gnuplot from data files the simulator writes: level over
// time, money over time, minutes per level, track levels over time and game overs per hour.
#pragma once

#include "app/simulation_statistics.hpp"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace hailstone {

// The pictures, written into the output folder.
inline constexpr std::array<std::string_view, 5> kPlotFiles = {
    "level.png", "money.png", "minutes_per_level.png", "tracks.png", "game_overs.png"};

// Writes the data and the gnuplot script into `folder`/plot-data (kept, so a plot can be restyled
// and drawn again with `gnuplot plots.gp` there) and runs gnuplot on it. Returns an empty string,
// or what went wrong; gnuplot's own messages are in plot-data/gnuplot.log.
std::string DrawPlots(const SimulationFigures& figures, int seeds,
                      const std::filesystem::path& folder);

} // namespace hailstone
