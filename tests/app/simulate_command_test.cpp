/*
 * Runs whole simulations, several seeded games spread over a number of jobs, and checks the files
 * and progress text they leave. Simulate calls RunSimulate in this process and gathers its exit
 * code and progress; the Ctrl-C test instead starts the program as a child, since it has to send
 * it a signal. Lines and Fields then split the CSV files so that rows can be checked by seed,
 * minute and column. Each test writes into a temporary folder of its own, and the output folder
 * must be new or empty, or the simulation refuses it.
 */
#include "app/child_process.hpp"
#include "app/headless_run.hpp"
#include "app/save_commands.hpp"
#include "app/simulate_command.hpp"
#include "support/temp_folder.hpp"

#include <csignal>
#include <gtest/gtest.h>
#include <poll.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Three game minutes: the loading screen, the first waves, level-ups and purchases.
constexpr double kHours = 0.05;

// The -1 is no exit code these tests expect, so a result that was never filled in cannot pass for
// a success or a refusal.
struct Simulated {
    int exitCode = -1;
    std::string progress;
};

// Plays kHours for each seed, seeds counting from 1. Without `from` the games start anew; with it
// they start from that export.
Simulated Simulate(const std::filesystem::path& out, int seeds, int jobs,
                   std::optional<std::filesystem::path> from = std::nullopt) {
    SimulateOptions options;
    options.hours = kHours;
    options.seeds = seeds;
    options.jobs = jobs;
    options.out = out;
    options.from = std::move(from);
    std::ostringstream progress;
    SimulateContext context;
    // The path of the built program, set by the build. The Ctrl-C test starts the same one.
    context.executable = HAILSTONE_EXECUTABLE;
    context.progress = &progress;
    Simulated result;
    result.exitCode = RunSimulate(options, context);
    result.progress = progress.str();
    return result;
}

// A newline at the end of the text adds no empty last line, so the size is the number of rows,
// header included.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Splits at each comma and knows no quotes, which is enough for numbers. An empty field at the end
// of a line would be dropped: "1,2," gives two fields.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// The number of jobs may change how long a run takes but not its results: the CSV files and the
// summary must be equal byte for byte, whichever game finishes first. The plots are only checked
// to be PNG files.
TEST(Simulate, OneJobAndFourJobsWriteTheSameFilesWithTheirColumns) {
    TempFolder folder;
    const Simulated alone = Simulate(folder / "one", 4, 1);
    const Simulated together = Simulate(folder / "four", 4, 4);
    ASSERT_EQ(alone.exitCode, 0) << alone.progress;
    ASSERT_EQ(together.exitCode, 0) << together.progress;
    for (const char* name : {"samples.csv", "levels.csv", "summary.txt"}) {
        EXPECT_EQ(ReadFile(folder / "one" / name), ReadFile(folder / "four" / name)) << name;
    }

    const std::vector<std::string> samples = Lines(ReadFile(folder / "four" / "samples.csv"));
    // 0.05 hours are 3 minutes, so 4 seeds give 12 rows after the header, 13 lines in all.
    ASSERT_EQ(samples.size(), 1 + 4 * 3u) << "one row per seed per game minute";
    EXPECT_EQ(samples[0], "seed,minute,level,money,blocks_destroyed,game_overs,max_ball_num_level,"
                          "ball_damage_level,tap_damage_level,ball_speed_level,"
                          "offline_income_level,fire_rate_level,videos_watched");
    // Row 0 is the header. Row 4, for example, gives 3 / 3 + 1 = seed 2 and 3 % 3 + 1 = minute 1,
    // the first row of the second game.
    for (size_t row = 1; row < samples.size(); ++row) {
        const std::vector<std::string> fields = Fields(samples[row]);
        ASSERT_EQ(fields.size(), 13u) << samples[row];
        EXPECT_EQ(fields[0], std::to_string((row - 1) / 3 + 1)) << "by seed";
        EXPECT_EQ(fields[1], std::to_string((row - 1) % 3 + 1)) << "then by minute";
    }

    const std::vector<std::string> levels = Lines(ReadFile(folder / "four" / "levels.csv"));
    // At least two rows for each of the 4 seeds, the starting level and one level-up, plus the
    // header: 9 lines.
    ASSERT_GE(levels.size(), 1 + 4 * 2u) << "each seed starts at level 0 and levels up";
    EXPECT_EQ(levels[0], "seed,level,minute");
    EXPECT_EQ(levels[1], "1,0,0.00") << "the level a game starts at is reached at minute 0";
    // Seed 1 must reach level 1 before minute 3, when its game ends.
    EXPECT_TRUE(std::regex_match(levels[2], std::regex(R"(1,1,[0-2]\.\d\d)"))) << levels[2];

    const std::string summary = ReadFile(folder / "four" / "summary.txt");
    for (const char* part : {"seeds 1 to 4", "All games played to the end", "level 5", "level 30",
                             "Game overs:", "Where money stalls"}) {
        EXPECT_NE(summary.find(part), std::string::npos) << part << " in\n" << summary;
    }
    for (const char* plot :
         {"level.png", "money.png", "minutes_per_level.png", "tracks.png", "game_overs.png"}) {
        // The first four bytes of the PNG signature.
        EXPECT_EQ(ReadFile(folder / "four" / plot).substr(0, 4), "\x89PNG") << plot;
    }
}

// Plays seed 2 once in a simulation and once through RunHeadless for the same 180 seconds; both
// must end alike. Rows are sorted by seed and then minute, so the last one is the final minute of
// seed 2.
TEST(Simulate, EachGameIsTheHeadlessGameOfItsSeed) {
    TempFolder folder;
    ASSERT_EQ(Simulate(folder / "out", 2, 2).exitCode, 0);
    HeadlessOptions headless;
    headless.seconds = kHours * 3600;
    headless.seed = 2;
    headless.dataDir = folder / "headless";
    std::ostringstream progress;
    const RunSummary played = RunHeadless(headless, progress);

    const std::vector<std::string> samples = Lines(ReadFile(folder / "out" / "samples.csv"));
    const std::vector<std::string> last = Fields(samples.back());
    ASSERT_EQ(last[0], "2");
    EXPECT_EQ(last[2], std::to_string(played.level));
    EXPECT_EQ(last[3], played.money);
    EXPECT_EQ(last[4], std::to_string(played.blocksDestroyed));
    EXPECT_EQ(last[5], std::to_string(played.gameOvers));
}

TEST(Simulate, ProgressCountsSeedsAndGameHours) {
    TempFolder folder;
    const Simulated result = Simulate(folder / "out", 2, 1);
    ASSERT_EQ(result.exitCode, 0) << result.progress;
    const std::vector<std::string> lines = Lines(result.progress);
    ASSERT_GE(lines.size(), 3u) << result.progress;
    // Two seeds of 0.05 hours make the 0.1 game hours in each line. The bar is 24 characters wide,
    // and the time left has three forms: unknown, estimated and done.
    const std::regex bar(
        R"(\[[#.]{24}\] [0-2]/2 seeds done, \d+\.\d of 0\.1 game hours, (time left not known yet|about \d+:\d\d left|done in \d+:\d\d))");
    EXPECT_EQ(lines[0], "[........................] 0/2 seeds done, 0.0 of 0.1 game hours, "
                        "time left not known yet");
    // Steps over the unbroken run of progress lines at the start, so that `at` stops at the first
    // line of another form and lines[at - 1] is the last progress line. The check that `at` is
    // above 1 asks for one more than the opening line.
    size_t at = 0;
    for (; at < lines.size() && std::regex_match(lines[at], bar); ++at) {
    }
    ASSERT_GT(at, 1u);
    EXPECT_TRUE(std::regex_match(
        lines[at - 1],
        std::regex(R"(\[#{24}\] 2/2 seeds done, 0\.1 of 0\.1 game hours, done in .*)")))
        << lines[at - 1];
    EXPECT_NE(result.progress.find("Results are in"), std::string::npos) << result.progress;
    EXPECT_NE(result.progress.find("times real time"), std::string::npos) << result.progress;
}

// Reads the child's piped output into `text` until a line matches `pattern` (true) or the output
// ends (false).
bool ReadUntil(ChildProcess& child, std::string& text, const std::regex* pattern) {
    // A whole batch of lines is added to `text` before the match is acted on, so `text` may run on
    // past the matching line. The match is tested before the end of the output, so one in the last
    // batch still counts. A null pattern reads to the end.
    for (;;) {
        std::vector<std::string> lines;
        const bool open = child.ReadLines(lines);
        bool matched = false;
        for (const std::string& line : lines) {
            text += line + "\n";
            matched = matched || (pattern != nullptr && std::regex_match(line, *pattern));
        }
        if (matched) {
            return true;
        }
        if (!open) {
            return false;
        }
        // Sleeps without a time limit until there is output or the other end closes, which poll
        // reports even though only POLLIN is asked for. This keeps the loop from spinning while
        // the child is silent.
        pollfd waiting{child.OutputFd(), POLLIN, 0};
        poll(&waiting, 1, -1);
    }
}

TEST(Simulate, CtrlCStopsTheGamesAndKeepsWhatWasPlayed) {
    TempFolder folder;
    ChildOptions options;
    options.arguments = {HAILSTONE_EXECUTABLE,
                         "simulate",
                         "--hours",
                         "1",
                         "--seeds",
                         "3",
                         "--jobs",
                         "3",
                         "--out",
                         (folder / "out").string()};
    options.pipedOutput = 2;
    ChildProcess simulator(options);
    std::string progress;
    // Three games of one hour make 3.0 hours. Waiting for at least 0.1 of them means that the
    // signal arrives when there is something to keep.
    const std::regex underWay(R"(.*seeds done, 0\.[1-9] of 3\.0 game hours.*)");
    ASSERT_TRUE(ReadUntil(simulator, progress, &underWay)) << progress;
    simulator.Signal(SIGINT);
    // Reads the rest of the output before waiting: a child blocked on a full pipe could not exit,
    // and the closing message is checked below.
    ReadUntil(simulator, progress, nullptr);
    // 130 is 128 plus 2, the number of SIGINT, as shells report a program ended by Ctrl-C.
    EXPECT_EQ(simulator.Wait(), 130) << progress;
    EXPECT_NE(progress.find("Stopped early; what was played is in"), std::string::npos) << progress;

    const std::vector<std::string> samples = Lines(ReadFile(folder / "out" / "samples.csv"));
    // 0.1 hours are 6 minutes over all games, hence 6 rows after the header. Three full games
    // would give 180 rows, 181 lines.
    EXPECT_GE(samples.size(), 1 + 6u) << "the minutes played are kept";
    EXPECT_LT(samples.size(), 1 + 3 * 60u) << "the games stopped early";
    EXPECT_NE(ReadFile(folder / "out" / "summary.txt").find("Stopped early: 0 of 3 seeds"),
              std::string::npos);
    EXPECT_EQ(ReadFile(folder / "out" / "level.png").substr(0, 4), "\x89PNG");
}

TEST(Simulate, GamesStartFromTheGivenExport) {
    TempFolder folder;
    const std::filesystem::path save = folder / "save.json";
    WriteFile(save, R"({"CURRENT_LEVEL": 12, "MONEY": "5000", "BALLDAMAGE": 3})");
    const Simulated result = Simulate(folder / "out", 2, 2, save);
    ASSERT_EQ(result.exitCode, 0) << result.progress;
    const std::vector<std::string> levels = Lines(ReadFile(folder / "out" / "levels.csv"));
    ASSERT_GE(levels.size(), 2u);
    // Seed 1 starts at the export's level 12, so that level is the one reached at minute 0.
    EXPECT_EQ(levels[1], "1,12,0.00");
    const std::vector<std::string> first =
        Fields(Lines(ReadFile(folder / "out" / "samples.csv"))[1]);
    // Column 7 is ball_damage_level. The row is taken after a minute of play, in which the level
    // may have been bought higher, so 3 is only the least it can be.
    EXPECT_GE(std::stoi(first[7]), 3) << "the ball-damage level comes from the export";
    EXPECT_NE(ReadFile(folder / "out" / "summary.txt").find("from the export save.json"),
              std::string::npos);
}

// Both refusals end with exit code 1 and a reason in the progress text: an export whose level is a
// string, and an output folder that already holds something.
TEST(Simulate, RefusesABadExportAndAFolderInUse) {
    TempFolder folder;
    WriteFile(folder / "bad.json", R"({"CURRENT_LEVEL": "twelve"})");
    const Simulated badExport = Simulate(folder / "out", 2, 2, folder / "bad.json");
    EXPECT_EQ(badExport.exitCode, 1);
    EXPECT_NE(badExport.progress.find("cannot be played from"), std::string::npos)
        << badExport.progress;
    EXPECT_FALSE(std::filesystem::exists(folder / "out")) << "nothing is left behind";

    std::filesystem::create_directories(folder / "used");
    // An empty file is enough to make the folder count as used.
    WriteFile(folder / "used" / "x", "");
    const Simulated inUse = Simulate(folder / "used", 1, 1);
    EXPECT_EQ(inUse.exitCode, 1);
    EXPECT_NE(inUse.progress.find("not an empty folder"), std::string::npos) << inUse.progress;
}

} // namespace
} // namespace hailstone
