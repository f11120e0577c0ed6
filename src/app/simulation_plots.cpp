/*
 * Draws the simulation's figures as pictures by way of gnuplot. DrawPlots writes the figures as
 * plain column files and a generated script into a data folder, runs gnuplot there and waits for
 * it, then checks that the expected pictures exist. The script refers to the data by file name and
 * column number, so WriteData and Script have to change together. Errors come back as text, and an
 * empty string means success.
 */
#include "app/simulation_plots.hpp"

#include "app/child_process.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fstream>
#include <ostream>
#include <sstream>

namespace hailstone {

namespace {

// The script writes its pictures to '../', so this folder has to sit directly inside the output
// folder.
constexpr std::string_view kDataFolder = "plot-data";
constexpr std::string_view kScript = "plots.gp";

// Money of nothing sits at the bottom of the log scale.
double OnLogScale(double money) {
    return std::max(money, 1.0);
}

// Each number is preceded by a space, so the caller writes the first column and p10, median and
// p90 land in columns 2, 3 and 4, as the script expects.
void WriteSpread(std::ostream& out, const Spread& spread, double (*shown)(double) = nullptr) {
    const auto value = [&](double number) { return shown ? shown(number) : number; };
    out << " " << value(spread.p10) << " " << value(spread.median) << " " << value(spread.p90);
}

// The streams are flushed and closed when this returns, so gnuplot, started later, finds whole
// files.
void WriteData(const SimulationFigures& figures, const std::filesystem::path& dataFolder) {
    std::ofstream level(dataFolder / "level.dat");
    std::ofstream money(dataFolder / "money.dat");
    std::ofstream tracks(dataFolder / "tracks.dat");
    level << "# minute p10 median p90\n";
    money << "# minute p10 median p90\n";
    tracks << "# minute";
    for (const UpgradeTrack& track : kUpgradeTracks) {
        tracks << " " << TrackColumn(track);
    }
    tracks << "\n";
    for (const MinuteFigures& minute : figures.minutes) {
        level << minute.minute;
        WriteSpread(level, minute.level);
        level << "\n";
        money << minute.minute;
        WriteSpread(money, minute.money, OnLogScale);
        money << "\n";
        tracks << minute.minute;
        for (double median : minute.trackMedians) {
            tracks << " " << median;
        }
        tracks << "\n";
    }

    std::ofstream durations(dataFolder / "minutes_per_level.dat");
    durations << "# level p10 median p90 seeds\n";
    for (const LevelDuration& duration : figures.levelDurations) {
        durations << duration.level;
        WriteSpread(durations, duration.minutes);
        durations << " " << duration.seeds << "\n";
    }

    std::ofstream gameOvers(dataFolder / "game_overs.dat");
    gameOvers << "# from_minute to_minute per_hour\n";
    for (const GameOverRate& rate : figures.gameOverRates) {
        gameOvers << rate.fromMinute << " " << rate.toMinute << " " << rate.perHour << "\n";
    }
}

struct Plot {
    std::string_view file;
    std::string title;
    std::string_view xLabel;
    std::string_view yLabel;
    std::string settings; // gnuplot lines before the plot command
    std::string command;  // the plot command
    bool hasData;
};

// Half a bar's room either side of the levels shown, and a tick per level while they fit.
std::string LevelAxis(const SimulationFigures& figures) {
    if (figures.levelDurations.empty()) {
        return {};
    }
    // Relies on the durations being in rising order of level. gnuplot does the sums itself: levels
    // 3 to 12 give [3-0.5:12+0.5], thus 2.5 to 12.5.
    const int32_t lowest = figures.levelDurations.front().level;
    const int32_t highest = figures.levelDurations.back().level;
    std::string axis =
        "set xrange [" + std::to_string(lowest) + "-0.5:" + std::to_string(highest) + "+0.5]\n";
    return axis + (highest - lowest <= 30 ? "set xtics 1\n" : "");
}

// Only numbers and the script's own names go into it, never a path from outside: gnuplot runs in
// the data folder and writes its pictures one folder up.
std::string Script(const SimulationFigures& figures, int seeds) {
    const std::string ofSeeds = " (" + std::to_string(seeds) + " seeds)";
    const std::string band = "fillstyle transparent solid 0.35 noborder";
    const bool minutes = !figures.minutes.empty();
    std::string tracks = "plot ";
    for (size_t track = 0; track < kUpgradeTracks.size(); ++track) {
        // Column 1 is the minute, so track 0 is read from column 2. The trailing backslash
        // continues the gnuplot command on the next line.
        tracks += (track == 0 ? "" : ", \\\n     ") + std::string("'tracks.dat' using 1:") +
                  std::to_string(track + 2) + " with lines lw 2 title '" +
                  std::string(kUpgradeTracks[track].title) + "'";
    }
    const Plot plots[] = {
        {kPlotFiles[0], "Level over game time" + ofSeeds, "game time (minutes)", "level", "",
         "plot 'level.dat' using 1:2:4 with filledcurves " + band +
             " lc rgb '#4a90d9' title '10-90 % of seeds', \\\n"
             "     '' using 1:3 with lines lw 2 lc rgb '#1f4e99' title 'median'",
         minutes},
        {kPlotFiles[1], "Money held over game time" + ofSeeds, "game time (minutes)",
         "money held (coins, log scale)", "set logscale y\nset format y '10^{%T}'\n",
         "plot 'money.dat' using 1:2:4 with filledcurves " + band +
             " lc rgb '#e0a030' title '10-90 % of seeds', \\\n"
             "     '' using 1:3 with lines lw 2 lc rgb '#a05a00' title 'median'",
         minutes},
        {kPlotFiles[2], "Game minutes spent at each level" + ofSeeds, "level",
         "game minutes at the level",
         "set boxwidth 0.7\nset style fill solid 0.6 noborder\nset yrange [0:*]\n" +
             LevelAxis(figures),
         "plot 'minutes_per_level.dat' using 1:3 with boxes lc rgb '#4a90d9' title 'median', \\\n"
         "     '' using 1:2:(0):($4-$2) with vectors heads size 0.08,90 lc rgb '#1f4e99' "
         "title '10-90 % of seeds'",
         !figures.levelDurations.empty()},
        {kPlotFiles[3], "Upgrade track levels over game time, median of the seeds" + ofSeeds,
         "game time (minutes)", "track level", "", tracks, minutes},
        {kPlotFiles[4], "Game overs per game hour, mean of the seeds" + ofSeeds,
         "game time (minutes)", "game overs per game hour",
         "set boxwidth 0.9 relative\nset style fill solid 0.6 noborder\nset yrange [0:*]\n",
         "plot 'game_overs.dat' using (($1+$2)/2):3:($2-$1) with boxes lc rgb '#d05050' notitle",
         !figures.gameOverRates.empty()},
    };

    std::ostringstream gp;
    gp << "set terminal pngcairo size 1000,600 enhanced font 'DejaVu Sans,11'\n";
    // reset drops the log scale, box width and ranges of the picture before but keeps the
    // terminal, which is why that is set only once above. Titles and labels stand in single
    // quotes, so an apostrophe in one would end the string early.
    for (const Plot& plot : plots) {
        gp << "\nreset\n"
           << "set output '../" << plot.file << "'\n"
           << "set title '" << plot.title << "'\n"
           << "set xlabel '" << plot.xLabel << "'\n"
           << "set ylabel '" << plot.yLabel << "'\n"
           << "set grid\nset key top left\n";
        // The placeholder needs a plot command for gnuplot to draw anything; the constant 2 lies
        // outside the range 0 to 1, so only the label shows inside the frame.
        if (plot.hasData) {
            gp << plot.settings << plot.command << "\n";
        } else {
            // An empty picture that says so, rather than none.
            gp << "set label 'nothing to show yet: too little game time' at graph 0.5, 0.5 "
                  "center\nplot [0:1] [0:1] 2 notitle\n";
        }
    }
    return gp.str();
}

} // namespace

std::string DrawPlots(const SimulationFigures& figures, int seeds,
                      const std::filesystem::path& folder) {
    const std::filesystem::path dataFolder = folder / kDataFolder;
    try {
        std::filesystem::create_directories(dataFolder);
        WriteData(figures, dataFolder);
        // The unnamed stream closes at the end of this statement, so the script is complete before
        // gnuplot reads it.
        std::ofstream(dataFolder / kScript) << Script(figures, seeds);
        ChildOptions gnuplot;
        gnuplot.arguments = {"gnuplot", std::string(kScript)};
        gnuplot.pipedOutput = 0;
        gnuplot.outputFile = dataFolder / "gnuplot.log";
        gnuplot.workingDir = dataFolder;
        ChildProcess drawing(gnuplot);
        const int exitCode = drawing.Wait();
        // 127 is the usual exit code for a command that was not found, so it is told apart from
        // gnuplot's own errors.
        if (exitCode == 127) {
            return "gnuplot was not found; install gnuplot-nox (./dev does)";
        }
        if (exitCode != 0) {
            return "gnuplot failed with exit code " + std::to_string(exitCode) + "; see " +
                   (dataFolder / "gnuplot.log").string();
        }
    } catch (const std::exception& error) {
        return error.what();
    }
    // An exit code of 0 does not prove that pictures were written, so each expected name is looked
    // for; only its presence is checked, not its content.
    for (std::string_view name : kPlotFiles) {
        if (!std::filesystem::exists(folder / name)) {
            return "gnuplot did not draw " + std::string(name);
        }
    }
    return {};
}

} // namespace hailstone
