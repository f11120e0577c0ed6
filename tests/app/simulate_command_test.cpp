/*
 * Runs the simulator in-process or as a child program and checks the files, progress text and exit
 * codes it leaves. Small helpers fill the options, call RunSimulator and hand back a Simulated;
 * the tests then split the CSV files with Lines and Fields and compare the rows. Shard runs are
 * merged and compared with one run over the same seeds, and shard folders are altered on purpose
 * to see which merges are refused. The tests share no state, since they work in their own
 * temporary folders, but within a test a folder must be simulated before it can be read, edited or
 * merged.
 */
#include "app/child_process.hpp"
#include "app/folder_lock.hpp"
#include "app/headless_run.hpp"
#include "app/save_commands.hpp"
#include "app/simulate_command.hpp"
#include "app/simulation_manifest.hpp"
#include "support/temp_folder.hpp"

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

// The exit code starts at -1, which is neither the 0 of a success nor the 1 of a refusal, so a
// result that was never filled in fails both kinds of check.
struct Simulated {
    int exitCode = -1;
    std::string progress;
};

// Calls RunSimulate directly and collects its progress in a string, so a test can put the full
// text in its failure message. A refusal comes back as an exit code with its reason in that text.
Simulated RunSimulator(const SimulateOptions& options) {
    std::ostringstream progress;
    SimulateContext context;
    context.executable = HAILSTONE_EXECUTABLE;
    context.progress = &progress;
    Simulated result;
    result.exitCode = RunSimulate(options, context);
    result.progress = progress.str();
    return result;
}

// Leaves firstSeed at its default, which the summary check below shows to be 1, so `seeds` is both
// the count and the last seed. The count is cast to unsigned and must therefore not be negative.
Simulated Simulate(const std::filesystem::path& out, int seeds, int jobs,
                   std::optional<std::filesystem::path> from = std::nullopt) {
    SimulateOptions options;
    options.hours = kHours;
    options.lastSeed = static_cast<uint64_t>(seeds);
    options.jobs = jobs;
    options.out = out;
    options.from = std::move(from);
    return RunSimulator(options);
}

// Seeds `first` to `last`, or part `index` of `count` of them.
Simulated SimulateShard(const std::filesystem::path& out, uint64_t first, uint64_t last, int index,
                        int count) {
    SimulateOptions options;
    options.hours = kHours;
    options.firstSeed = first;
    options.lastSeed = last;
    // The index counts from 1: the tests pass 1 to 3 of 3, and 1 to 2 of 2.
    options.shard = SeedShard{index, count};
    options.jobs = 3;
    options.out = out;
    return RunSimulator(options);
}

// Sets only the folders and the output; hours and seeds stay at their defaults, because a merge
// takes what was played from the folders' own records.
Simulated Merge(std::vector<std::filesystem::path> folders, const std::filesystem::path& out) {
    SimulateOptions options;
    options.merge = std::move(folders);
    options.out = out;
    return RunSimulator(options);
}

// The newline that ends a text adds no empty last line, so the size of a CSV file's result is its
// header plus its rows. Empty text gives an empty vector, which is why the sizes are asserted
// before indexing.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Splits at commas without any quoting. An empty field after a final comma is not returned, so a
// samples row with an empty last column would have 12 fields and fail the check for 13.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) {
        fields.push_back(field);
    }
    return fields;
}

// The number of jobs may change only how fast the games are played. Four games on one job and on
// four must give byte-identical tables and summary, whatever order the games end in.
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
    ASSERT_EQ(samples.size(), 1 + 4 * 3u) << "one row per seed per game minute";
    EXPECT_EQ(samples[0], "seed,minute,level,money,blocks_destroyed,game_overs,max_ball_num_level,"
                          "ball_damage_level,tap_damage_level,ball_speed_level,"
                          "offline_income_level,fire_rate_level,videos_watched");
    for (size_t row = 1; row < samples.size(); ++row) {
        const std::vector<std::string> fields = Fields(samples[row]);
        ASSERT_EQ(fields.size(), 13u) << samples[row];
        // Rows are ordered by seed and then by minute, three to a seed. Row 4, the first after
        // seed 1, gives (4 - 1) / 3 + 1 = 2 and (4 - 1) % 3 + 1 = 1: seed 2, minute 1.
        EXPECT_EQ(fields[0], std::to_string((row - 1) / 3 + 1)) << "by seed";
        EXPECT_EQ(fields[1], std::to_string((row - 1) % 3 + 1)) << "then by minute";
    }

    const std::vector<std::string> levels = Lines(ReadFile(folder / "four" / "levels.csv"));
    // How many levels a game reaches depends on its seed, so only a lower bound holds: the header
    // and two rows for each of four seeds, 9 lines. It also makes the indexing of rows 1 and 2
    // valid.
    ASSERT_GE(levels.size(), 1 + 4 * 2u) << "each seed starts at level 0 and levels up";
    EXPECT_EQ(levels[0], "seed,level,minute");
    EXPECT_EQ(levels[1], "1,0,0.00") << "the level a game starts at is reached at minute 0";
    // Level 1 has to come within the three minutes played, so the whole part of the minute can
    // only be 0, 1 or 2.
    EXPECT_TRUE(std::regex_match(levels[2], std::regex(R"(1,1,[0-2]\.\d\d)"))) << levels[2];

    const std::string summary = ReadFile(folder / "four" / "summary.txt");
    for (const char* part : {"seeds 1 to 4", "All games played to the end", "level 5", "level 30",
                             "Game overs:", "Where money stalls"}) {
        EXPECT_NE(summary.find(part), std::string::npos) << part << " in\n" << summary;
    }
    for (const char* plot :
         {"level.png", "money.png", "minutes_per_level.png", "tracks.png", "game_overs.png"}) {
        // Only the first four bytes of the PNG signature are compared, which shows that an image
        // was written but not what it draws. The merge test further down compares the images byte
        // for byte.
        EXPECT_EQ(ReadFile(folder / "four" / plot).substr(0, 4), "\x89PNG") << plot;
    }
}

// Plays seed 2 a second time through RunHeadless, for the same 0.05 x 3600 = 180 seconds, and
// expects the same end state. A difference would mean that the simulator plays another game than
// the headless mode does for that seed.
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
    // The last row belongs to the highest seed at its final minute, here seed 2 at minute 3, so it
    // can stand against the headless summary. The assertion on the seed guards that assumption.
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
    // Accepts a bar line at any stage: 24 cells, an optional throughput, and one of three endings
    // for time unknown, time left or finished. Two games of 0.05 hours make the total of 0.1.
    const std::regex bar(
        R"(\[[#.]{24}\] [0-2]/2 seeds done, \d+\.\d of 0\.1 game hours, (\d+ game hours per core-hour, )?(time left not known yet|about \d+:\d\d left|done in \d+:\d\d))");
    EXPECT_EQ(lines[0], "[........................] 0/2 seeds done, 0.0 of 0.1 game hours, "
                        "time left not known yet");
    // Counts the unbroken run of bar lines at the start, so `at` ends on the first line of the
    // closing report and `at - 1` is the last bar. More than one is required, since the opening
    // and the finished bar must both be there.
    size_t at = 0;
    for (; at < lines.size() && std::regex_match(lines[at], bar); ++at) {
    }
    ASSERT_GT(at, 1u);
    EXPECT_TRUE(std::regex_match(
        lines[at - 1],
        std::regex(R"(\[#{24}\] 2/2 seeds done, 0\.1 of 0\.1 game hours, \d+ game hours per )"
                   R"(core-hour, done in .*)")))
        << lines[at - 1];
    EXPECT_NE(result.progress.find("Results are in"), std::string::npos) << result.progress;
    EXPECT_NE(result.progress.find("times real time"), std::string::npos) << result.progress;
    EXPECT_TRUE(std::regex_search(
        result.progress,
        std::regex(R"(Throughput: \d+ game hours per core-hour \(0\.10 game hours in \d+\.\d s )"
                   R"(of processor time\))")))
        << result.progress;
}

// Reads the child's piped output into `text` until a line matches `pattern` (true) or the output
// ends (false).
bool ReadUntil(ChildProcess& child, std::string& text, const std::regex* pattern) {
    for (;;) {
        std::vector<std::string> lines;
        const bool open = child.ReadLines(lines);
        // The flag is set across the whole batch instead of returning at the first match, so lines
        // that arrived together with the matching one still reach `text`. The end of the output is
        // looked at only afterwards, so a match in the final batch still counts.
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
        // Sleeps without a time limit until there is output to read or the child closes its end,
        // which poll reports even though only POLLIN is asked for. Without this wait the loop
        // would spin. Its result can be ignored, because the next ReadLines finds out what
        // happened.
        pollfd waiting{child.OutputFd(), POLLIN, 0};
        poll(&waiting, 1, -1);
    }
}

// Uses a real child process because the signal must hit a separate simulator and not the test
// program. It follows the folder through its states: held and unfinished while running, readable
// after the stop, and refused by a merge.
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
    // Matches once 0.1 to 0.9 of the 3 game hours are shown as played. That is late enough for
    // some minutes to have been recorded and early enough that the games are far from their end
    // when the signal arrives.
    const std::regex underWay(R"(.*seeds done, 0\.[1-9] of 3\.0 game hours.*)");
    ASSERT_TRUE(ReadUntil(simulator, progress, &underWay)) << progress;
    // While the games run, the folder says it is unfinished and is held.
    const ManifestReading running = ReadManifest(folder / "out");
    ASSERT_TRUE(running.manifest) << running.problem;
    EXPECT_EQ(running.manifest->state, SimulationState::Unfinished);
    // The lock is tried from this process while the child is writing, so failing to get it shows
    // that the child has it.
    EXPECT_FALSE(FolderLock(folder / "out").Held());
    simulator.Signal(SIGINT);
    // With no pattern this reads until the child closes its output. Reading to the end before Wait
    // matters, since a child blocked on a full pipe would never exit.
    ReadUntil(simulator, progress, nullptr);
    // 130 is the usual shell code for a program ended by Ctrl-C: 128 plus 2, the number of SIGINT.
    EXPECT_EQ(simulator.Wait(), 130) << progress;
    EXPECT_NE(progress.find("Stopped early; what was played is in"), std::string::npos) << progress;

    const std::vector<std::string> samples = Lines(ReadFile(folder / "out" / "samples.csv"));
    EXPECT_GE(samples.size(), 1 + 6u) << "the minutes played are kept";
    // Three full games of one hour would give 3 x 60 = 180 rows under the header, so fewer lines
    // prove that the games were cut short.
    EXPECT_LT(samples.size(), 1 + 3 * 60u) << "the games stopped early";
    EXPECT_NE(ReadFile(folder / "out" / "summary.txt").find("Stopped early: 0 of 3 seeds"),
              std::string::npos);
    EXPECT_EQ(ReadFile(folder / "out" / "level.png").substr(0, 4), "\x89PNG");

    const Simulated merged = Merge({folder / "out"}, folder / "merged");
    EXPECT_EQ(merged.exitCode, 1);
    EXPECT_NE(merged.progress.find((folder / "out").string() +
                                   " is unfinished: its simulation was stopped"),
              std::string::npos)
        << merged.progress;
    EXPECT_FALSE(std::filesystem::exists(folder / "merged"));
}

TEST(Simulate, GamesStartFromTheGivenExport) {
    TempFolder folder;
    const std::filesystem::path save = folder / "save.json";
    // The level and the upgrade are plain numbers while the money is a string, the forms that this
    // export is accepted with.
    WriteFile(save, R"({"CURRENT_LEVEL": 12, "MONEY": "5000", "BALLDAMAGE": 3})");
    const Simulated result = Simulate(folder / "out", 2, 2, save);
    ASSERT_EQ(result.exitCode, 0) << result.progress;
    const std::vector<std::string> levels = Lines(ReadFile(folder / "out" / "levels.csv"));
    ASSERT_GE(levels.size(), 2u);
    EXPECT_EQ(levels[1], "1,12,0.00");
    const std::vector<std::string> first =
        Fields(Lines(ReadFile(folder / "out" / "samples.csv"))[1]);
    // Column 7 is ball_damage_level, read at the end of seed 1's first minute. The player may have
    // bought more by then, so 3 is the least it can be and not an exact value.
    EXPECT_GE(std::stoi(first[7]), 3) << "the ball-damage level comes from the export";
    EXPECT_NE(ReadFile(folder / "out" / "summary.txt").find("from the export save.json"),
              std::string::npos);
}

TEST(Simulate, RefusesABadExportAndAFolderInUse) {
    TempFolder folder;
    // The level is text where a number belongs, so the export has to be refused before the output
    // folder is created.
    WriteFile(folder / "bad.json", R"({"CURRENT_LEVEL": "twelve"})");
    const Simulated badExport = Simulate(folder / "out", 2, 2, folder / "bad.json");
    EXPECT_EQ(badExport.exitCode, 1);
    EXPECT_NE(badExport.progress.find("cannot be played from"), std::string::npos)
        << badExport.progress;
    EXPECT_FALSE(std::filesystem::exists(folder / "out")) << "nothing is left behind";

    std::filesystem::create_directories(folder / "used");
    // One empty file is enough for the folder to count as used; an output folder that already
    // holds anything is refused.
    WriteFile(folder / "used" / "x", "");
    const Simulated inUse = Simulate(folder / "used", 1, 1);
    EXPECT_EQ(inUse.exitCode, 1);
    EXPECT_NE(inUse.progress.find("not an empty folder"), std::string::npos) << inUse.progress;
}

// The files that a merge must reproduce byte for byte. simulation.json is not in the list; the
// merged one is read through ReadManifest instead.
const char* const kResultFiles[] = {"samples.csv", "levels.csv",    "summary.txt",
                                    "level.png",   "money.png",     "minutes_per_level.png",
                                    "tracks.png",  "game_overs.png"};

// Starts at seed 3, so a mix-up between a seed and its position in the run would show. Seven seeds
// do not divide evenly by three: shard 2 plays 5 and 6, which leaves 3 and 4 before it and 7 to 9
// after it.
TEST(Simulate, ShardsMergeToTheFilesOfOneRunOfAllTheSeeds) {
    TempFolder folder;
    SimulateOptions whole;
    whole.hours = kHours;
    whole.firstSeed = 3;
    whole.lastSeed = 9;
    whole.jobs = 4;
    whole.out = folder / "whole";
    const Simulated alone = RunSimulator(whole);
    ASSERT_EQ(alone.exitCode, 0) << alone.progress;
    std::vector<std::filesystem::path> shards;
    for (int index : {3, 1, 2}) { // the order given does not matter
        shards.push_back(folder / ("shard-" + std::to_string(index)));
        const Simulated shard = SimulateShard(shards.back(), 3, 9, index, 3);
        ASSERT_EQ(shard.exitCode, 0) << shard.progress;
    }
    EXPECT_NE(ReadFile(folder / "shard-2" / "summary.txt")
                  .find("2 games with the built-in "
                        "player, seeds 5 to 6"),
              std::string::npos)
        << ReadFile(folder / "shard-2" / "summary.txt");

    const Simulated merged = Merge(shards, folder / "merged");
    ASSERT_EQ(merged.exitCode, 0) << merged.progress;
    EXPECT_NE(merged.progress.find("Merged 3 folders, seeds 3 to 9, into"), std::string::npos)
        << merged.progress;
    EXPECT_NE(merged.progress.find("game hours per core-hour"), std::string::npos)
        << merged.progress;
    for (const char* name : kResultFiles) {
        const std::string expected = ReadFile(folder / "whole" / name);
        // Two empty files would compare equal, so the whole run's file must have content before
        // the comparison means anything.
        EXPECT_FALSE(expected.empty()) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints only the file's name. EXPECT_EQ
        // would print both contents, including the bytes of the images.
        EXPECT_TRUE(ReadFile(folder / "merged" / name) == expected) << name << " differs";
    }
    EXPECT_NE(ReadFile(folder / "whole" / "summary.txt").find("seeds 3 to 9"), std::string::npos);

    // A merged folder is a whole run itself.
    const ManifestReading reading = ReadManifest(folder / "merged");
    ASSERT_TRUE(reading.manifest) << reading.problem;
    EXPECT_EQ(reading.manifest->state, SimulationState::Complete);
    EXPECT_EQ(reading.manifest->playedSeeds, (SeedRange{3, 9}));
}

// Rewrites one field of a folder's simulation.json.
void EditManifest(const std::filesystem::path& folder, const std::string& key,
                  const nlohmann::json& value) {
    nlohmann::json manifest = nlohmann::json::parse(ReadFile(folder / "simulation.json"));
    // Replaces the value or adds the key when it is absent, so a misspelt key would not fail here
    // but leave the original field in force. The folder's other fields are written back with their
    // values unchanged.
    manifest[key] = value;
    WriteFile(folder / "simulation.json", manifest.dump());
}

// Two good shards, seeds 1 to 2 and 3 to 4, are the starting point. Each case spoils one thing in
// a copy and names the words that the refusal must contain.
TEST(Simulate, MergeRefusesFoldersThatAreNotOneWholeRun) {
    TempFolder folder;
    const std::filesystem::path first = folder / "first";
    const std::filesystem::path second = folder / "second";
    ASSERT_EQ(SimulateShard(first, 1, 4, 1, 2).exitCode, 0);
    ASSERT_EQ(SimulateShard(second, 1, 4, 2, 2).exitCode, 0);

    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& first, const std::filesystem::path& second)>
            change;
        // Chooses the second folder to merge: "second" for the usual pair, "first" to give one
        // folder twice, and an empty string to merge the first shard alone.
        std::string second; // the folder that stands in for the second shard
        std::string message;
    };
    const std::string other = "another";
    // Many messages begin with a space because the folder's path comes before them in the progress
    // text.
    const Case cases[] = {
        {"another version", [](auto&, auto& b) { EditManifest(b, "version", "0.0.1"); }, "second",
         " was played by hailstone 0.0.1, "},
        {"other hours", [](auto&, auto& b) { EditManifest(b, "hours", "0.1"); }, "second",
         " holds games of 0.1 hours, "},
        {"another start",
         [](auto&, auto& b) {
             EditManifest(b, "start", "save.json");
             WriteFile(b / "start.json", "{}");
         },
         "second", " started from the export save.json, "},
        {"an export of the same name with other contents",
         [](auto& a, auto& b) {
             // Both records get the same export name, so a check of names alone would let the pair
             // through; only the contents of start.json differ.
             for (const auto* shard : {&a, &b}) {
                 EditManifest(*shard, "start", "save.json");
             }
             WriteFile(a / "start.json", R"({"MONEY": "1"})");
             WriteFile(b / "start.json", R"({"MONEY": "2"})");
         },
         "second", " started from another export named save.json than "},
        {"another run of seeds",
         [](auto&, auto& b) {
             // A nested list of pairs that begin with strings becomes a JSON object, here
             // {"first": 1, "last": 5}.
             EditManifest(b, "allSeeds", {{"first", 1}, {"last", 5}});
         },
         "second", " is a part of seeds 1 to 5, "},
        {"a doubled seed",
         [](auto&, auto& b) {
             // The first shard holds seeds 1 and 2, so a second one that claims 2 to 4 overlaps it
             // in seed 2. The next case claims only seed 4 and so leaves seed 3 uncovered.
             EditManifest(b, "playedSeeds", {{"first", 2}, {"last", 4}});
         },
         "second", "seed 2 are in both "},
        {"a missing seed",
         [](auto&, auto& b) {
             EditManifest(b, "playedSeeds", {{"first", 4}, {"last", 4}});
         },
         "second", "seed 3 of the run are in none of the folders"},
        {"a missing shard", [](auto&, auto&) {}, "", "seeds 3 to 4 of the run are in none of"},
        {"a folder given twice", [](auto&, auto&) {}, "first", " is given twice"},
        {"an unfinished shard", [](auto&, auto& b) { EditManifest(b, "state", "unfinished"); },
         "second", " is unfinished: its simulation was cut off"},
        {"a broken row",
         [](auto&, auto& b) {
             // Keeps the true header and adds a row with three fields, the last not a number. The
             // header counts as row 1, so the message speaks of row 2.
             WriteFile(b / "samples.csv", Lines(ReadFile(b / "samples.csv"))[0] + "\n3,1,x\n");
         },
         "second", "samples.csv row 2 is not a row the simulator writes"},
        {"a lost minute",
         [](auto&, auto& b) {
             // Keeps the header and seed 3's first minute, a well-formed row, so it is the count
             // that gives it away: 1 minute where 0.05 hours need 3.
             const std::vector<std::string> rows = Lines(ReadFile(b / "samples.csv"));
             WriteFile(b / "samples.csv", rows[0] + "\n" + rows[1] + "\n");
         },
         "second", "samples.csv holds 1 game minutes of seed 3, not 3"},
        {"a broken record", [](auto&, auto& b) { WriteFile(b / "simulation.json", "{\"state\":"); },
         "second", "simulation.json is not a simulation's record"},
        {"a record out of range",
         [](auto&, auto& b) {
             EditManifest(b, "allSeeds", {{"first", 0}, {"last", 4}});
         },
         "second", "simulation.json is not a simulation's record"},
        {"no simulation", [](auto&, auto& b) { std::filesystem::remove(b / "simulation.json"); },
         "second", " holds no simulation.json"},
    };
    for (const Case& c : cases) {
        // Fresh copies for each case keep one change from reaching the next case and leave the
        // original shards intact for the merges after the loop.
        TempFolder copies;
        std::filesystem::copy(first, copies / "first", std::filesystem::copy_options::recursive);
        std::filesystem::copy(second, copies / "second", std::filesystem::copy_options::recursive);
        c.change(copies / "first", copies / "second");
        std::vector<std::filesystem::path> folders = {copies / "first"};
        if (!c.second.empty()) {
            folders.push_back(copies / c.second);
        }
        const Simulated merged = Merge(folders, copies / "out");
        EXPECT_EQ(merged.exitCode, 1) << c.what;
        EXPECT_NE(merged.progress.find(c.message), std::string::npos)
            << c.what << ": " << merged.progress;
        // Messages with " are in" speak of seeds instead of one faulty folder, so the path is not
        // looked for there. The cases without the usual second folder are skipped as well.
        if (c.second == "second" && std::string(c.message).find(" are in") == std::string::npos) {
            EXPECT_NE(merged.progress.find((copies / c.second).string()), std::string::npos)
                << c.what << ": the folder is named in " << merged.progress;
        }
        EXPECT_FALSE(std::filesystem::exists(copies / "out")) << c.what << ": nothing left";
    }

    {
        // The lock lives only in this block. It has to be released at the closing brace, or the
        // final merge of the same shards would be refused too.
        const FolderLock running(second); // as a simulation writing it holds it
        const Simulated merged = Merge({first, second}, folder / "out");
        EXPECT_EQ(merged.exitCode, 1);
        EXPECT_NE(merged.progress.find(second.string() + " is still being written"),
                  std::string::npos)
            << merged.progress;
    }
    std::filesystem::create_directories(folder / "used");
    WriteFile(folder / "used" / "x", "");
    const Simulated intoUsed = Merge({first, second}, folder / "used");
    EXPECT_EQ(intoUsed.exitCode, 1);
    EXPECT_NE(intoUsed.progress.find((folder / "used").string() +
                                     " already exists and is not an empty folder"),
              std::string::npos)
        << intoUsed.progress;
    // The unchanged shards merge into the folder name that was refused while the lock was held.
    // This shows that the pair was good from the start, so the refusals came from the changes, the
    // lock and the used folder.
    EXPECT_EQ(Merge({first, second}, folder / "out").exitCode, 0) << "the shards themselves fit";
}

} // namespace
} // namespace hailstone
