/*
 * Feeds lists of argument strings to the command line parser and checks the outcome, which is
 * either a filled command line or an error text. The tests go through one small helper, first make
 * sure the parse succeeded or failed as expected, and then look at the chosen command, its option
 * values or a fragment of the error. For simulations, the parsed options also pass through
 * SeedsToPlay, which turns the seed range and the shard into the seeds really played. The tests
 * share no state, so they can run in any order.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

// The vector parameter lets a test pass a plain braced list. The list starts at the first real
// argument, without the program name, so an empty list means the program was started bare.
ParseResult Parse(const std::vector<std::string>& arguments) {
    return ParseCommandLine(arguments);
}

TEST(CommandLine, NoArgumentsPlaysInAWindow) {
    ParseResult result = Parse({});
    // An ASSERT rather than an EXPECT, because the lines below dereference the command line and
    // must not run when parsing failed.
    ASSERT_TRUE(result.commandLine);
    EXPECT_EQ(result.commandLine->command, Command::Play);
    EXPECT_EQ(result.commandLine->width, 540);
    EXPECT_EQ(result.commandLine->height, 960);
    // The folder stays unset rather than filled with a default, so the caller can tell that none
    // was named.
    EXPECT_FALSE(result.commandLine->dataDir);
}

TEST(CommandLine, HeadlessRunReadsEveryOption) {
    ParseResult result = Parse({"--headless", "--seconds", "3600", "--seed", "7", "--fps", "30",
                                "--data-dir", "/tmp/x", "--json", "--no-bot"});
    ASSERT_TRUE(result.commandLine) << result.error;
    // A reference into result, which therefore has to stay alive as long as line is used.
    const CommandLine& line = *result.commandLine;
    EXPECT_EQ(line.command, Command::Headless);
    EXPECT_DOUBLE_EQ(line.seconds, 3600.0);
    EXPECT_EQ(line.seed, 7u);
    EXPECT_EQ(line.fps, 30);
    EXPECT_EQ(line.dataDir, std::filesystem::path("/tmp/x"));
    EXPECT_TRUE(line.json);
    EXPECT_FALSE(line.bot);
    // Even a run with many options has no time server unless one is named.
    EXPECT_FALSE(line.timeServer);
}

TEST(CommandLine, TimeServerWorksWithAWindowAndHeadless) {
    for (const auto& arguments :
         {std::vector<std::string>{"--time-server", "https://www.example.org/"},
          std::vector<std::string>{"--headless", "--time-server", "https://www.example.org/"}}) {
        ParseResult result = Parse(arguments);
        ASSERT_TRUE(result.commandLine) << result.error;
        // An unset optional never equals a text, so this also proves that the option was stored.
        EXPECT_EQ(result.commandLine->timeServer, "https://www.example.org/");
    }
}

// The last accepted order puts --ads before --headless. The rule that --ads needs --headless can
// therefore be judged only once the whole list is read; checking it on sight of --ads would refuse
// that line.
TEST(CommandLine, AdsChoosesHowEveryVideoEndsInAHeadlessRun) {
    EXPECT_EQ(Parse({"--headless"}).commandLine->ads, AdOutcome::Finished);
    EXPECT_EQ(Parse({"--headless", "--ads", "skip"}).commandLine->ads, AdOutcome::Skipped);
    EXPECT_EQ(Parse({"--ads", "fail", "--headless"}).commandLine->ads, AdOutcome::Failed);
    EXPECT_EQ(Parse({"--headless", "--ads", "finish"}).commandLine->ads, AdOutcome::Finished);
    // Three different refusals: an outcome that does not exist, a missing value, and a valid
    // outcome without --headless.
    for (const auto& arguments : {std::vector<std::string>{"--headless", "--ads", "later"},
                                  std::vector<std::string>{"--headless", "--ads"},
                                  std::vector<std::string>{"--ads", "skip"}}) {
        EXPECT_FALSE(Parse(arguments).commandLine) << arguments.back();
    }
    EXPECT_NE(Parse({"--ads", "skip"}).error.find("--ads needs --headless"), std::string::npos);
    EXPECT_NE(Parse({"--headless", "--ads", "x"}).error.find("finish, skip or fail"),
              std::string::npos);
}

TEST(CommandLine, CheckLayoutStandsAloneAndScreenNamesAScreenForTheWindow) {
    EXPECT_EQ(Parse({"--check-layout"}).commandLine->command, Command::CheckLayout);
    // The error has to name the option, so that the user sees which of the two does not fit.
    EXPECT_NE(Parse({"--check-layout", "--headless"}).error.find("--check-layout"),
              std::string::npos);
    EXPECT_NE(Parse({"--check-layout", "save", "backups"}).error.find("no command"),
              std::string::npos);
    // A screen name with a space arrives as one argument, since the shell has already split the
    // line. Neither option changes the command from Play.
    ParseResult shot = Parse({"--screen", "game over", "--screenshot", "a.png"});
    ASSERT_TRUE(shot.commandLine);
    EXPECT_EQ(shot.commandLine->command, Command::Play);
    EXPECT_EQ(shot.commandLine->screen, "game over");
}

// With the option last, "d" must be taken as its value and not as a second file after out.json;
// with the option first, "save" must still be found as the command.
TEST(CommandLine, DataDirWorksBeforeAndAfterTheSaveCommand) {
    for (const auto& arguments :
         {std::vector<std::string>{"--data-dir", "d", "save", "export", "out.json"},
          std::vector<std::string>{"save", "export", "out.json", "--data-dir", "d"}}) {
        ParseResult result = Parse(arguments);
        ASSERT_TRUE(result.commandLine) << result.error;
        EXPECT_EQ(result.commandLine->command, Command::SaveExport);
        EXPECT_EQ(result.commandLine->saveFile, std::filesystem::path("out.json"));
        EXPECT_EQ(result.commandLine->dataDir, std::filesystem::path("d"));
    }
    ParseResult import = Parse({"save", "import", "in.json"});
    ASSERT_TRUE(import.commandLine);
    EXPECT_EQ(import.commandLine->command, Command::SaveImport);
}

TEST(CommandLine, BackupsAreListedAndRestoredByName) {
    ParseResult list = Parse({"save", "backups", "--data-dir", "d"});
    ASSERT_TRUE(list.commandLine) << list.error;
    EXPECT_EQ(list.commandLine->command, Command::SaveBackups);
    ParseResult restore = Parse({"save", "restore", "2026-12-23T16-11-22Z-daily.sqlite"});
    ASSERT_TRUE(restore.commandLine) << restore.error;
    EXPECT_EQ(restore.commandLine->command, Command::SaveRestore);
    EXPECT_EQ(restore.commandLine->backupName, "2026-12-23T16-11-22Z-daily.sqlite");
    // restore needs exactly the name that backups must not get: one positional too few or too many
    // is refused.
    EXPECT_FALSE(Parse({"save", "restore"}).commandLine);
    EXPECT_FALSE(Parse({"save", "backups", "extra"}).commandLine);
}

TEST(CommandLine, RecordPlaysInTheWindowAndReplayHeadless) {
    ParseResult record = Parse({"--record", "s.replay", "--width", "300"});
    ASSERT_TRUE(record.commandLine) << record.error;
    // Recording is not a command of its own: it stays Play with a file set. A replay, in contrast,
    // replaces Headless with its own command.
    EXPECT_EQ(record.commandLine->command, Command::Play);
    EXPECT_EQ(record.commandLine->recordFile, std::filesystem::path("s.replay"));
    ParseResult replay = Parse({"--headless", "--replay", "s.replay", "--json"});
    ASSERT_TRUE(replay.commandLine) << replay.error;
    EXPECT_EQ(replay.commandLine->command, Command::Replay);
    EXPECT_EQ(replay.commandLine->replayFile, std::filesystem::path("s.replay"));
    EXPECT_TRUE(replay.commandLine->json);
}

// Help is chosen even when --headless comes first and would select another command.
TEST(CommandLine, HelpAndVersionWinOverEverythingElse) {
    EXPECT_EQ(Parse({"--headless", "--help"}).commandLine->command, Command::Help);
    EXPECT_EQ(Parse({"-h"}).commandLine->command, Command::Help);
    EXPECT_EQ(Parse({"--version"}).commandLine->command, Command::Version);
}

TEST(CommandLine, RefusesWhatItCannotRead) {
    struct Case {
        // The arguments and a fragment the error must contain. A fragment leaves the rest of the
        // wording free to change.
        std::vector<std::string> arguments;
        std::string errorPart;
    };
    // Number cases sit just outside a limit, such as 0 and 1001 for 1 to 1000. "nan" needs its own
    // case because every ordered comparison with it is false, so a plain "less than 0" test would
    // let it pass. Some limits apply to a product: 2e17 seconds at 60 frames make 1.2e19, above
    // 2^63 (about 9.2e18), and 10000 seeds of 26 hours make 260000 game hours, above 250000,
    // although both values are allowed alone.
    const Case cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--headless", "--seconds", "ten"}, "--seconds needs a number"},
        {{"--headless", "--fps", "0"}, "--fps needs a number from 1 to 1000"},
        {{"--headless", "--fps", "1001"}, "--fps needs a number from 1 to 1000"},
        {{"--headless", "--seconds", "inf"}, "--seconds needs a number of at least 0"},
        {{"--headless", "--seconds", "nan"}, "--seconds needs a number of at least 0"},
        {{"--headless", "--seconds", "-1"}, "--seconds needs a number of at least 0"},
        // A count of frames past 2^63 would play none at all.
        {{"--headless", "--seconds", "1e99"}, "more frames than a run can count"},
        {{"--headless", "--seconds", "2e17", "--fps", "60"}, "more frames than a run can count"},
        {{"--headless", "save", "export", "f"}, "--headless plays a game and does not go with"},
        {{"save", "import", "f", "--seconds", "5"}, "need --headless"},
        {{"--headless", "--seed", "-1"}, "--seed needs a number"},
        {{"--width", "12"}, "at least 64"},
        {{"--seconds", "5"}, "need --headless"},
        {{"save"}, "hailstone save export FILE"},
        {{"save", "delete", "f"}, "hailstone save export FILE"},
        {{"play"}, "unknown command play"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"simulate", "--hours", "0"}, "--hours needs a number from 0.01 to 100"},
        {{"simulate", "--hours", "101"}, "--hours needs a number from 0.01 to 100"},
        {{"simulate", "--hours", "nan"}, "--hours needs a number"},
        {{"simulate", "--seeds", "0"}, "--seeds needs N (seeds 1 to N) or FIRST-LAST"},
        {{"simulate", "--seeds", "10001"}, "from 1 to 10000 of them, not \"10001\""},
        {{"simulate", "--seeds", "5-4"}, "--seeds needs N (seeds 1 to N) or FIRST-LAST"},
        {{"simulate", "--seeds", "0-4"}, "--seeds needs N (seeds 1 to N) or FIRST-LAST"},
        {{"simulate", "--seeds", "3-"}, "--seeds needs N (seeds 1 to N) or FIRST-LAST"},
        {{"simulate", "--seeds", "1-10001"}, "from 1 to 10000 of them"},
        {{"simulate", "--seeds", "1000000000-1000000001"}, "seeds from 1 to 1000000000"},
        {{"simulate", "--seeds", "10000", "--hours", "26"}, "more than the 250000 game hours"},
        {{"simulate", "--shard", "0/4"}, "--shard needs K/N, the K-th of N parts"},
        {{"simulate", "--shard", "5/4"}, "--shard needs K/N, the K-th of N parts"},
        {{"simulate", "--shard", "4"}, "--shard needs K/N, the K-th of N parts"},
        {{"simulate", "--seeds", "3", "--shard", "1/4"}, "more parts than the 3 seeds"},
        {{"simulate", "merge"}, "simulate merge needs the folders to merge"},
        {{"simulate", "merge", "a", "--hours", "1"}, "give it only the folders and --out"},
        {{"simulate", "merge", "a", "--seeds", "4"}, "give it only the folders and --out"},
        {{"--out", "x"}, "need simulate"},
        {{"simulate", "--jobs", "0"}, "from 1 to 256"},
        {{"simulate", "--out", ""}, "--out needs a path"},
        {{"--seeds", "4"}, "need simulate"},
        {{"simulate", "now"}, "simulate takes options only, or merge DIR..., not \"now\""},
        {{"simulate", "--data-dir", "d"}, "leave out --data-dir"},
        {{"simulate", "--game", "2"}, "leave out --data-dir"},
        {{"--record"}, "--record needs a value"},
        {{"--headless", "--record", "s.replay"}, "leave --headless out"},
        {{"--replay", "s.replay"}, "--replay needs --headless"},
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", "fr"}, "--lang needs ko, ja or en, not \"fr\""},
        {{"--time-server"}, "--time-server needs a value"},
        {{"--time-server", "http://example.com/"}, "only https://"},
    };
    for (const Case& c : cases) {
        ParseResult result = Parse(c.arguments);
        // EXPECT lets the remaining cases run after a failure; the fragment tells which one
        // failed.
        EXPECT_FALSE(result.commandLine) << c.errorPart;
        // Being refused is not enough: a case turned down for another reason fails here.
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos)
            << "got \"" << result.error << "\", expected it to contain \"" << c.errorPart << "\"";
    }
}

TEST(CommandLine, ScreenshotOptionsKeepTheWindow) {
    ParseResult result = Parse({"--screenshot", "shot.png", "--screenshot-at", "4.5"});
    ASSERT_TRUE(result.commandLine) << result.error;
    EXPECT_EQ(result.commandLine->command, Command::Play);
    EXPECT_EQ(result.commandLine->screenshotPath, "shot.png");
    // The value is held as a float, hence the float comparison; 4.5 is exact in binary.
    EXPECT_FLOAT_EQ(result.commandLine->screenshotAtSeconds, 4.5f);
}

TEST(CommandLine, SimulateReadsItsOptions) {
    ParseResult result = Parse({"simulate", "--hours", "0.5", "--seeds", "3", "--jobs", "2",
                                "--from", "save.json", "--out", "results"});
    ASSERT_TRUE(result.commandLine) << result.error;
    const SimulateOptions& simulate = result.commandLine->simulate;
    EXPECT_EQ(result.commandLine->command, Command::Simulate);
    EXPECT_DOUBLE_EQ(simulate.hours, 0.5);
    // A single number N means seeds 1 to N, so "3" gives 1 to 3. The parentheses keep the macro
    // from splitting the braces at their comma.
    EXPECT_EQ(SeedsToPlay(simulate), (SeedRange{1, 3}));
    EXPECT_EQ(simulate.jobs, 2);
    EXPECT_EQ(simulate.from, std::filesystem::path("save.json"));
    EXPECT_EQ(simulate.out, std::filesystem::path("results"));
    EXPECT_FALSE(simulate.game);
    // An empty merge list marks a run that plays seeds rather than one that joins result folders.
    EXPECT_TRUE(simulate.merge.empty());
}

// The parts follow each other, cover every seed once and differ by one seed at most.
TEST(CommandLine, ShardsSplitARunOfSeedsIntoEqualParts) {
    struct Case {
        std::string seeds;
        std::string shard;
        // First and last seed, both included.
        SeedRange played;
    };
    // Uneven splits round the borders down: the 10 seeds 5-14 in 4 parts are cut after 10*1/4 = 2,
    // 10*2/4 = 5 and 10*3/4 = 7 seeds, which gives parts of 2, 3, 2 and 3. The last two rows reach
    // the limits, with as many parts as seeds and with the highest seed allowed.
    const Case cases[] = {
        {"1-16", "1/4", {1, 4}},
        {"1-16", "4/4", {13, 16}},
        {"5-14", "1/4", {5, 6}},
        {"5-14", "2/4", {7, 9}},
        {"5-14", "3/4", {10, 11}},
        {"5-14", "4/4", {12, 14}},
        {"7", "1/1", {1, 7}},
        {"3-3", "1/1", {3, 3}},
        {"1-10000", "10000/10000", {10000, 10000}},
        {"999990001-1000000000", "2/2", {999995001, 1000000000}},
    };
    for (const Case& c : cases) {
        ParseResult result = Parse({"simulate", "--seeds", c.seeds, "--shard", c.shard});
        ASSERT_TRUE(result.commandLine) << result.error;
        // The parser keeps range and shard as options; the cut itself shows only in what
        // SeedsToPlay returns.
        EXPECT_EQ(SeedsToPlay(result.commandLine->simulate), c.played) << c.seeds << " " << c.shard;
    }
}

TEST(CommandLine, MergeTakesFoldersAndAnOutFolder) {
    ParseResult result = Parse({"simulate", "merge", "a", "b", "--out", "c"});
    ASSERT_TRUE(result.commandLine) << result.error;
    const SimulateOptions& simulate = result.commandLine->simulate;
    // The folders keep their given order, and "c", the value of --out, is not taken for a third
    // one.
    EXPECT_EQ(simulate.merge, (std::vector<std::filesystem::path>{"a", "b"}));
    EXPECT_EQ(simulate.out, std::filesystem::path("c"));
}

TEST(CommandLine, LangPicksOneOfTheThreeLanguagesForEveryCommand) {
    // Without the option the language stays unset, so the caller can still choose one by other
    // means.
    EXPECT_FALSE(Parse({}).commandLine->language);
    EXPECT_EQ(Parse({"--lang", "ko"}).commandLine->language, Language::Korean);
    EXPECT_EQ(Parse({"--headless", "--lang", "ja"}).commandLine->language, Language::Japanese);
    // The option may also stand before a save command, which must still parse in full.
    EXPECT_EQ(Parse({"--lang", "en", "save", "export", "f"}).commandLine->language,
              Language::English);
}

} // namespace
} // namespace hailstone
