/*
 * Checks the log through its text: the line format, the escaping of control bytes, the rotation of
 * a full file and the shortening of long values. The file-based tests point the log at a temporary
 * path, write, and read the file back, some while the log still has it open, so a line must reach
 * the disk before its call returns. The log's target is global state, so each of them detaches it
 * at the end.
 */
#include "engine/core/log.hpp"
#include "log_capture.hpp"
#include "support/temp_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace hailstone {
namespace {

using ::testing::MatchesRegex;

TEST(DebugLog, EachLineHasTheUtcTimeAndTheLevel) {
    const testing_support::LogCapture log;
    Log::Debug("DELAYED SAVE");
    Log::Error("not Single LanguageMgr");
    EXPECT_THAT(log.Text(), MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z "
                                         "INFO DELAYED SAVE\n"
                                         "[-0-9]+T[:0-9]+Z ERROR not Single LanguageMgr\n"));
    // The missing folder makes opening fail, which SetFile reports as false; the next call must
    // still cope.
    EXPECT_FALSE(Log::SetFile("/nonexistent-folder/hailstone.log"));
    Log::Error("still logged to stderr");
}

TEST(DebugLog, ControlBytesAndNulsShowAndNeverEndOrSplitALine) {
    struct Case {
        std::string message;
        std::string shown;
    };
    // The first message passes its length, 6 + 1 + 5 = 12, because a plain literal would end at
    // the NUL. A backslash is doubled so that a typed \n can be told from an escaped newline.
    const Case cases[] = {
        {std::string("before\0after", 12), "before\\x00after"},
        {"two\nlines\r", "two\\nlines\\r"},
        {"tab\there \x1b[31m red \x7f", "tab\\there \\x1b[31m red \\x7f"},
        {"a\\nb", "a\\\\nb"},
        {"레벨 ünïcode", "레벨 ünïcode"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::Escaped(c.message), c.shown);
    }
    const testing_support::LogCapture log;
    Log::Error(cases[0].message);
    EXPECT_THAT(log.Text(), ::testing::EndsWith(" ERROR before\\x00after\n"));
}

TEST(DebugLog, AFullFileIsRotatedKeepingOneOldFile) {
    const testing_support::TempFolder folder;
    const auto path = folder / "hailstone.log";
    ASSERT_TRUE(Log::SetFile(path));
    Log::Debug("hailstone started");
    const std::string start = testing_support::ReadFile(path);
    const std::string filler(1000, 'x');
    // A filler line adds 27 bytes: 20 of time, two spaces, INFO and the newline. Dividing by 1028
    // undercounts slightly, and the loop still writes more than one file holds.
    const auto linesPerFile = Log::kRotateBytes / (filler.size() + 28);
    for (std::uintmax_t i = 0; i < 2 * linesPerFile + 5; ++i) {
        Log::Debug(filler);
    }
    Log::Debug("last");
    Log::SetFile({});
    // The run's first line heads every file it rotated into.
    EXPECT_THAT(testing_support::ReadFile(path), ::testing::StartsWith(start));
    EXPECT_LE(std::filesystem::file_size(path), Log::kRotateBytes);
    EXPECT_LE(std::filesystem::file_size(folder / "hailstone.log.1"), Log::kRotateBytes);
    // A file is left when the next line of 1027 bytes no longer fits, so its shortfall stays below
    // 2000.
    EXPECT_GT(std::filesystem::file_size(folder / "hailstone.log.1"), Log::kRotateBytes - 2000);
    EXPECT_FALSE(std::filesystem::exists(folder / "hailstone.log.2"));
    EXPECT_THAT(testing_support::ReadFile(path), ::testing::EndsWith(" INFO last\n"));

    // A file left full by an earlier run is rotated at its first new line, not appended to.
    std::filesystem::resize_file(path, Log::kRotateBytes);
    ASSERT_TRUE(Log::SetFile(path));
    Log::Debug("fresh");
    Log::SetFile({});
    // The whole file must match, so a new SetFile also drops the earlier run's heading line.
    EXPECT_THAT(testing_support::ReadFile(path), MatchesRegex("[-0-9]+T[:0-9]+Z INFO fresh\n"));
}

TEST(DebugLog, LongValuesAreCutAtACharacterWithTheirFullLengthNoted) {
    struct Case {
        std::string value;
        std::size_t longest;
        std::string shown;
    };
    // The limit counts bytes of kept text, not the note: nine bytes at limit 8 keep "nine byt".
    // The last value has 2 + 3 + 3 = 8 bytes.
    const Case cases[] = {
        {"short", 8, "short"},
        {"exactly8", 8, "exactly8"},
        {"nine byte", 8, "nine byt... (9 bytes)"},
        // "레" is three bytes: a cut inside it falls back to before it.
        {"ab레벨", 4, "ab... (8 bytes)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Log::Excerpt(c.value, c.longest), c.shown);
    }
}

TEST(DebugLog, AHugeMessageBecomesOneShortLineOnStderrAndInTheFile) {
    const testing_support::TempFolder folder;
    const auto path = folder / "hailstone.log";
    ASSERT_TRUE(Log::SetFile(path));
    Log::Debug("hailstone started");
    const std::string message =
        "stored TIME_SERVER \"" + std::string(10 * 1024 * 1024, 'h') + "\" is refused";
    const std::string length = "(" + std::to_string(message.size()) + " bytes)";
    ::testing::internal::CaptureStderr();
    Log::Error(message);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    Log::Debug("after");
    Log::SetFile({});
    EXPECT_LT(stderrText.size(), Log::kLongestMessage + 100);
    EXPECT_THAT(stderrText, ::testing::HasSubstr(length));
    // The backslash ending the second piece escapes the bracket that opens length; its closing one
    // is cut off and added again escaped.
    EXPECT_THAT(testing_support::ReadFile(path),
                MatchesRegex("[-0-9]+T[:0-9]+Z INFO hailstone started\n"
                             "[-0-9]+T[:0-9]+Z ERROR stored TIME_SERVER \"h+\\.\\.\\. \\" +
                             length.substr(0, length.size() - 1) +
                             "\\)\n"
                             "[-0-9]+T[:0-9]+Z INFO after\n"));
    EXPECT_FALSE(std::filesystem::exists(folder / "hailstone.log.1"));
}

} // namespace
} // namespace hailstone
