/*
 * Drives the export and import of saved progress against a store and a JSON file in a temporary
 * folder. Most tests fill a store, close it, run a command, and then open the store again to
 * compare its entries with a copy taken before. Return codes and the two message streams are
 * checked beside the entries, since a refused import has to name its problem and leave the
 * progress as it was. The streams gather text over a whole test, so a test that runs several
 * failing commands empties the error stream in between.
 */
#include "app/headless_run.hpp"
#include "app/save_commands.hpp"
#include "app/save_file.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/display_settings.hpp"
#include "engine/store/preferences.hpp"
#include "engine/store/store_backups.hpp"
#include "foundation/saved_keys.hpp"
#include "support/temp_folder.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;
using testing_support::WriteFile;

// Quest progress may reach this end of the 32-bit range. A quest number one above it, 2147483648,
// makes the key itself unknown in the table of bad files.
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

// Both paths lie in a folder of the test's own, so no test sees another's progress. Neither the
// data folder nor the save file exists until a test or a command creates it, which the tests for
// missing files rely on.
class SaveCommandsTest : public ::testing::Test {
protected:
    std::filesystem::path DataDir() const { return folder_ / "data"; }
    std::filesystem::path File() const { return folder_ / "save.json"; }

    // Goes through PrepareDataDir, so it also works before the data folder exists. A test that
    // checks that a command created no folder must not call this, or StoredEntries, before that
    // check.
    Preferences OpenStore() const {
        return Preferences::OpenFile(PreferencesFilePath(PrepareDataDir(DataDir())));
    }

    // The store opened here closes again when the call returns, so the entries come from what is
    // on disk and not from a store object the test still holds.
    std::vector<PreferenceEntry> StoredEntries() const { return OpenStore().AllEntries(); }

    // Returns the command's exit status: 0 when it did its work, 1 when it refused. Import reads
    // the same path Export writes, so the two can be run one after the other as a round trip.
    int Export() { return RunSaveExport(DataDir(), File(), out_, err_); }
    int Import() { return RunSaveImport(DataDir(), File(), out_, err_); }

    TempFolder folder_;
    std::ostringstream out_;
    std::ostringstream err_;
};

// A store as a player's game leaves it, with values at the ends of their ranges.
void FillLikeAGame(Preferences& store) {
    // This is 2^96 - 1, the highest amount an import takes; the table of bad files has the amount
    // one higher, which is refused.
    store.SetString("MONEY", "79228162514264337593543950335");
    store.SetInt("MAXBALLNUM", 45);
    store.SetInt("BALLDAMAGE", 100000000);
    store.SetInt("TAPDAMAGE", 20);
    store.SetInt("BALLSPEED", 0);
    store.SetInt("OFFLINE", 0);
    store.SetInt("FIRERATE", 3);
    // The lowest value an import takes for this key; it also makes the round trip carry a negative
    // number.
    store.SetInt("DESTROYEDBLOCKS", -1000000);
    store.SetInt("CURRENT_LEVEL", 100000000);
    store.SetInt("SOUND", 1);
    store.SetInt("FIRST_LAUNCH", 1);
    store.SetString("OLD_LOGIN_TIME", "2026-12-22T23:04:38Z");
    store.SetInt("QUEST_PROGRESSION_0", 5);
    store.SetInt("QUEST_PROGRESSION_12", kHighest);
    // The fifteenth entry. The round trip looks for "Imported 15 saved values", so adding or
    // removing an entry here changes that text too.
    store.SetInt("QUEST_COLLECTED_12", 1);
}

TEST_F(SaveCommandsTest, ExportThenImportGivesTheSameProgress) {
    {
        // The inner block closes this store before StoredEntries opens the same file.
        Preferences store = OpenStore();
        FillLikeAGame(store);
    }
    const std::vector<PreferenceEntry> original = StoredEntries();
    ASSERT_EQ(Export(), 0) << err_.str();

    // Strings stay JSON strings and integers JSON numbers.
    const nlohmann::json written = nlohmann::json::parse(ReadFile(File()));
    EXPECT_EQ(written.size(), original.size());
    // The amount has 29 digits, more than a 64-bit integer holds, and a floating-point number
    // would round it. Only as a string does it come back digit for digit.
    EXPECT_EQ(written.at("MONEY"), "79228162514264337593543950335");
    EXPECT_EQ(written.at("DESTROYEDBLOCKS"), -1000000);
    EXPECT_EQ(written.at("QUEST_PROGRESSION_12"), kHighest);
    EXPECT_TRUE(written.at("OLD_LOGIN_TIME").is_string());

    // Kept now because the second export overwrites the file.
    const std::string exported = ReadFile(File());
    // With the old store gone, whatever is stored after the import can only have come from the
    // file.
    std::filesystem::remove_all(DataDir());
    ASSERT_EQ(Import(), 0) << err_.str();
    EXPECT_EQ(StoredEntries(), original);
    ASSERT_EQ(Export(), 0) << err_.str();
    // Compares the text and not the parsed values, so the order of keys and the layout must also
    // be the same for the same progress.
    EXPECT_EQ(ReadFile(File()), exported);
    EXPECT_NE(out_.str().find("Imported 15 saved values"), std::string::npos) << out_.str();
}

// The import replaces and does not merge: level 9 becomes 2, and the quest entry the file does not
// mention is gone.
TEST_F(SaveCommandsTest, ImportMakesTheFileTheWholeProgress) {
    {
        Preferences store = OpenStore();
        store.SetInt("CURRENT_LEVEL", 9);
        store.SetInt("QUEST_COLLECTED_3", 1);
    }
    // The leading zeros show that the amount is stored as the text it was given, not as the number
    // 12 written anew.
    WriteFile(File(), R"({"CURRENT_LEVEL": 2, "MONEY": "0012"})");
    ASSERT_EQ(Import(), 0) << err_.str();
    EXPECT_EQ(StoredEntries(),
              (std::vector<PreferenceEntry>{{"CURRENT_LEVEL", 2}, {"MONEY", std::string("0012")}}));
}

// A replacement the database refuses (here: another connection holds its write lock, as a full
// disk would refuse it) is reported, and the old progress stays, also once the store closes.
TEST_F(SaveCommandsTest, AReplacementTheDatabaseRefusesLeavesTheProgressAsItWas) {
    const std::filesystem::path path = PreferencesFilePath(PrepareDataDir(DataDir()));
    Preferences store = Preferences::OpenFile(path);
    store.SetInt("CURRENT_LEVEL", 9);
    // Level 9 has to be in the database before the other connection takes the write lock, because
    // the last check reads it from the file.
    store.Flush();
    const std::vector<PreferenceEntry> before = store.AllEntries();
    {
        sqlite3* blocker = nullptr;
        sqlite3_open(path.c_str(), &blocker);
        // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and leaves
        // reading possible. If the lock were not taken, the replacement below would succeed and
        // the test would prove nothing.
        ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        ::testing::internal::CaptureStderr();
        EXPECT_THROW(ReplaceProgress(store, {{"CURRENT_LEVEL", 2}}), std::runtime_error);
        ::testing::internal::GetCapturedStderr();
        // Closing the connection rolls its transaction back and frees the lock. From here on the
        // store could write again, so a refused replacement that was still pending would reach the
        // file when the store closes.
        sqlite3_close(blocker);
    }
    EXPECT_EQ(store.AllEntries(), before);
    // Assigning an empty object closes the old store, which is the last moment it could write
    // something it had held back.
    store = Preferences();
    EXPECT_EQ(Preferences::ReadSnapshot(path), before);
}

TEST_F(SaveCommandsTest, ABadFileIsRefusedWithItsProblemAndChangesNothing) {
    // `file` is the text of a save file, not its path. Each expected problem is a part of the
    // message and need not be all of it.
    struct Case {
        std::string file;
        std::vector<std::string> expectedProblems; // none: the file is sound
    };
    // Many rows stand just past a limit. 18446744073709551615 is 2^64 - 1 and still parses as an
    // integer, so it is "too large"; one more parses as a floating-point number, so it is not a
    // whole number at all. The amount of zeros ending in 1 is small but has 30 characters, so its
    // length refuses it. The NUL row gives its length of 8 because a plain literal would end at
    // the NUL; the object before it fills bytes 0 to 20, which puts the NUL at byte 21.
    const Case cases[] = {
        {R"({"MONEY": "5",)", {"not valid JSON"}},
        {R"({"SOUND": 0, "CURRENT_LEVEL": 50}  )"
         "\n\t",
         {}},
        {"", {"not valid JSON"}},
        {R"([{"MONEY": "5"}])", {"expected one JSON object of key: value pairs, found an array"}},
        {R"("MONEY")", {"expected one JSON object", "found the string \"MONEY\""}},
        {R"({"GOLD": 5})", {R"("GOLD": not a key the game saves)"}},
        {R"({"money": "5"})", {R"("money": not a key the game saves)"}},
        {R"({"QUEST_PROGRESSION_": 1})", {R"("QUEST_PROGRESSION_": not a key)"}},
        {R"({"QUEST_COLLECTED_07": 1})", {R"("QUEST_COLLECTED_07": not a key)"}},
        {R"({"QUEST_COLLECTED_-1": 1})", {R"("QUEST_COLLECTED_-1": not a key)"}},
        {R"({"QUEST_COLLECTED_2147483648": 1})", {R"("QUEST_COLLECTED_2147483648": not a key)"}},
        {R"({"SOUND": "1"})", {R"("SOUND": expected a whole number, found the string "1")"}},
        {R"({"SOUND": true})", {R"("SOUND": expected a whole number, found true)"}},
        {R"({"CURRENT_LEVEL": 2.5})", {R"("CURRENT_LEVEL": expected a whole number without)"}},
        {R"({"CURRENT_LEVEL": 2.0})", {R"("CURRENT_LEVEL": expected a whole number without)"}},
        {R"({"DESTROYEDBLOCKS": 2147483648})",
         {R"("DESTROYEDBLOCKS": 2147483648 is above the highest, 1000000)"}},
        {R"({"DESTROYEDBLOCKS": -2147483649})",
         {R"("DESTROYEDBLOCKS": -2147483649 is below the lowest, -1000000)"}},
        // Levels beyond all reach would overflow the price and wave formulas.
        {R"({"MAXBALLNUM": 46})", {R"("MAXBALLNUM": 46 is above the highest, 45)"}},
        {R"({"BALLDAMAGE": 100000001})", {"100000001 is above the highest, 100000000"}},
        {R"({"CURRENT_LEVEL": -1})", {R"("CURRENT_LEVEL": -1 is below the lowest, 0)"}},
        {R"({"SOUND": 2})", {R"("SOUND": 2 is above the highest, 1)"}},
        {R"({"MAXBALLNUM": 18446744073709551615})", {"18446744073709551615 is too large"}},
        {R"({"MAXBALLNUM": 18446744073709551616})", {R"("MAXBALLNUM": expected a whole number)"}},
        {R"({"MONEY": 100})", {R"("MONEY": expected a string, found 100)"}},
        {R"({"OLD_LOGIN_TIME": null})", {R"("OLD_LOGIN_TIME": expected a string, found a null)"}},
        {R"({"MONEY": "-5"})", {R"("MONEY": the text "-5" is not a whole non-negative amount)"}},
        {R"({"MONEY": "1.5"})", {"non-negative amount in digits"}},
        {R"({"MONEY": ""})", {"non-negative amount in digits"}},
        {R"({"MONEY": " 12"})", {"non-negative amount in digits"}},
        {R"({"MONEY": "1.23K"})", {"non-negative amount in digits"}},
        {R"({"MONEY": "79228162514264337593543950336"})",
         {"is above the highest amount, 79228162514264337593543950335"}},
        {R"({"MONEY": "000000000000000000000000000001"})", {"is longer than 29 bytes"}},
        {R"({"OLD_LOGIN_TIME": ")" + std::string(65, '1') + R"("})", {"longer than 64 bytes"}},
        // Each text by the rule the game reads it with: what the game would set aside is refused.
        {R"({"HS_LANGUAGE": "zz"})", {R"("HS_LANGUAGE": the text "zz" is not ko, ja or en)"}},
        {R"({"HS_LANGUAGE": "ko"})", {}},
        {R"({"HS_LANGUAGE": ""})", {}},
        {R"({"TIME_SERVER": "file:///etc/passwd"})",
         {R"("TIME_SERVER": the text "file:///etc/passwd" is not a time server the game asks)"}},
        {R"({"TIME_SERVER": "http://10.0.0.1/"})", {"only https:// is allowed"}},
        {R"({"TIME_SERVER": "https://time.example/"})", {}},
        {R"({"TIME_SERVER": "http://127.0.0.1:8080/"})", {}},
        {R"({"OLD_LOGIN_TIME": "yesterday"})",
         {R"("OLD_LOGIN_TIME": the text "yesterday" is not a time such as 2026-12-23T16:11:22Z)"}},
        {R"({"OLD_LOGIN_TIME": "2026-02-30T00:00:00Z"})", {"is not a time such as"}},
        {R"({"OLD_LOGIN_TIME": "2026-12-23T16:11:22Z"})", {}},
        // What the whole input may be.
        {"{}", {"the object holds none of the keys the game saves"}},
        {R"({"CURRENT_LEVEL": 50})" + std::string("\0garbage", 8),
         {"holds a NUL byte (at byte 21)"}},
        {R"({"CURRENT_LEVEL": 50} {"MONEY": "1"})", {"not valid JSON"}},
        {R"({"CURRENT_LEVEL": 50} x)", {"not valid JSON"}},
        {R"({"CURRENT_LEVEL": 1e400})", {"not a number the game can read"}},
        {R"({"SOUND": [[[[1]]]]})", {"nest more than 4 deep"}},
        {std::string(100000, '['), {"nest more than 4 deep"}},
        {R"({"OLD_LOGIN_TIME": ")" + std::string(2049, 'x') + R"("})", {"longer than 2048 bytes"}},
        {"{\"" + std::string(3000, 'K') + "\": 1}", {"longer than 2048 bytes"}},
        {std::string(kLargestSaveFile + 1, ' '), {"larger than 1048576 bytes"}},
        {R"({"SOUND": 1, "SOUND": 0})", {R"("SOUND": appears more than once)"}},
        // One bad entry holds back the good ones, and every problem is named.
        {R"({"SOUND": 0, "GOLD": 1, "FIRERATE": "high"})",
         {R"("GOLD": not a key)", R"("FIRERATE": expected a whole number)"}},
    };

    {
        Preferences store = OpenStore();
        FillLikeAGame(store);
    }
    const std::vector<PreferenceEntry> before = StoredEntries();
    for (const Case& c : cases) {
        // Some inputs are 100000 characters or more than a mebibyte long, so a failure shows only
        // the start.
        SCOPED_TRACE(c.file.substr(0, 80));
        // Sound files go to the reader alone. Importing one would replace the progress that each
        // later row is compared with.
        if (c.expectedProblems.empty()) {
            EXPECT_TRUE(ReadSaveFile(c.file).problems.empty());
            continue;
        }
        // Without this, a message left by an earlier row could satisfy the searches below.
        err_.str("");
        WriteFile(File(), c.file);
        EXPECT_EQ(Import(), 1);
        const std::string message = err_.str();
        EXPECT_NE(message.find("the saved progress is unchanged"), std::string::npos) << message;
        // A row may list several problems, and one import has to report them all: the last row
        // expects both the unknown key and the wrong type.
        for (const std::string& problem : c.expectedProblems) {
            EXPECT_NE(message.find(problem), std::string::npos) << message;
        }
        EXPECT_EQ(StoredEntries(), before);
    }
    // Nothing empties this stream during the loop, so one check covers every refused import: none
    // of them reported a success.
    EXPECT_EQ(out_.str(), "");
}

TEST_F(SaveCommandsTest, AFileThatCannotBeReadOrWrittenIsReported) {
    EXPECT_EQ(Import(), 1);
    EXPECT_NE(err_.str().find("cannot read"), std::string::npos) << err_.str();
    // The failed import must not leave an empty data folder behind.
    EXPECT_FALSE(std::filesystem::exists(DataDir()));

    err_.str("");
    // Here the folder that should hold the file is missing; the export reports that and does not
    // create it.
    EXPECT_EQ(RunSaveExport(DataDir(), folder_ / "missing" / "save.json", out_, err_), 1);
    EXPECT_NE(err_.str().find("cannot write"), std::string::npos) << err_.str();
}

// Having no progress yet is not an error: the status is 0 and the file is valid JSON that holds no
// keys.
TEST_F(SaveCommandsTest, ExportingWithoutAStoreWritesAnEmptyObjectAndCreatesNothing) {
    ASSERT_EQ(Export(), 0) << err_.str();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File())), nlohmann::json::object());
    EXPECT_FALSE(std::filesystem::exists(DataDir()));
}

TEST_F(SaveCommandsTest, ImportKeepsTheProgressBeforeItInABackupAndSaysWhere) {
    {
        Preferences store = OpenStore();
        FillLikeAGame(store);
    }
    const std::vector<PreferenceEntry> before = StoredEntries();
    WriteFile(File(), R"({"CURRENT_LEVEL": 2})");
    ASSERT_EQ(Import(), 0) << err_.str();
    const std::vector<std::filesystem::path> backups = ListBackups(DataDir(), kImportBackup);
    ASSERT_EQ(backups.size(), 1u);
    // The backup is itself a store that can be read, and it holds the full progress from before,
    // not just the one key the import changed.
    EXPECT_EQ(Preferences::ReadSnapshot(backups[0]), before);
    EXPECT_NE(out_.str().find("kept in " + backups[0].string()), std::string::npos) << out_.str();
    EXPECT_NE(ReadFile(LogFilePath(DataDir())).find("INFO hailstone"), std::string::npos);
}

TEST_F(SaveCommandsTest, ImportWaitsForNoGameAndExportReadsBesideOne) {
    {
        Preferences store = OpenStore();
        FillLikeAGame(store);
    }
    const std::vector<PreferenceEntry> before = StoredEntries();
    // Stands in for a running game and holds the lock until the test ends, so both commands below
    // run against a folder in use.
    const DataDirLock game = DataDirLock::Acquire(DataDir());
    WriteFile(File(), R"({"CURRENT_LEVEL": 2})");
    EXPECT_EQ(Import(), 1);
    EXPECT_NE(err_.str().find("is in use by another hailstone"), std::string::npos) << err_.str();
    EXPECT_EQ(StoredEntries(), before);
    // The refusal comes before the backup is made, so repeated attempts beside a running game do
    // not pile up copies.
    EXPECT_TRUE(ListBackups(DataDir(), kImportBackup).empty());

    // The export only reads, so it succeeds under the same lock that stopped the import.
    ASSERT_EQ(Export(), 0) << err_.str();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(File())).size(), before.size());
}

TEST_F(SaveCommandsTest, ExportNeverWritesIntoTheGamesOwnFiles) {
    {
        Preferences store = OpenStore();
        FillLikeAGame(store);
    }
    const std::vector<PreferenceEntry> before = StoredEntries();
    const std::filesystem::path store = PreferencesFilePath(DataDir());
    // The log, index and journal beside the store need not exist yet to be the store's.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        // `+=` adds the suffix to the file name itself, where `/` would make it a name inside a
        // folder.
        std::filesystem::path target = store;
        target += suffix;
        err_.str("");
        EXPECT_EQ(RunSaveExport(DataDir(), target, out_, err_), 1) << suffix;
        EXPECT_NE(err_.str().find("the game's own data files"), std::string::npos) << err_.str();
    }
    // The path leaves the data folder and enters it again, so comparing it as plain text would not
    // find it among the game's files. It also covers the lock file, which the loop leaves out.
    EXPECT_EQ(RunSaveExport(DataDir(), DataDir() / ".." / "data" / "hailstone.lock", out_, err_),
              1);
    EXPECT_EQ(StoredEntries(), before);
}

TEST_F(SaveCommandsTest, ALargeInputIsRefusedAfterItsFirstMebibyte) {
    const std::filesystem::path large = folder_ / "large.json";
    WriteFile(large, "{");
    // Growing the file fills it with zero bytes, so it is also broken JSON with NUL bytes in it.
    // The message must still be about the size, which shows that the limit is applied before the
    // content is looked at.
    std::filesystem::resize_file(large, 3 * 1024 * 1024);
    EXPECT_EQ(RunSaveImport(DataDir(), large, out_, err_), 1);
    EXPECT_NE(err_.str().find("larger than 1048576 bytes"), std::string::npos) << err_.str();
}

// Whatever the game stores (play, the settings, the language) is a key and a value the import
// takes: an export of a played game imports again unchanged.
TEST_F(SaveCommandsTest, AnExportOfAPlayedGameImportsAgain) {
    HeadlessOptions options;
    options.seconds = 150.0;
    options.dataDir = DataDir();
    std::ostringstream progress;
    // A run that did not save would leave little to export, and the round trip would then pass
    // without testing anything.
    ASSERT_TRUE(RunHeadless(options, progress).saved);
    {
        Preferences store = OpenStore();
        // A run without a window may not store these choices, so they are set by hand through the
        // same class the settings use. Each value has to lie within what the import accepts for
        // its key.
        DisplaySettings settings = DisplaySettings::Load(store);
        settings.SetFrameCap(store, 60);
        settings.SetReducedEffects(store, true);
        settings.SetVolumePercent(store, 40);
        settings.SetNumberFormat(store, 2);
        store.SetString(saved_keys::kLanguage, "ko");
    }
    const std::vector<PreferenceEntry> played = StoredEntries();
    ASSERT_EQ(Export(), 0) << err_.str();
    ASSERT_EQ(Import(), 0) << err_.str();
    EXPECT_EQ(StoredEntries(), played);
}

} // namespace
} // namespace hailstone
