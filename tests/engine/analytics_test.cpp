// The analytics file: one JSON line per event, capped with one rotation, and a write that fails
// never reaches the game.
#include "engine/services/analytics.hpp"
#include "log_capture.hpp"
#include "support/temp_folder.hpp"

#include <chrono>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hailstone {
namespace {

using testing_support::ReadFile;
using testing_support::TempFolder;

// 2026-12-23T16:11:22Z
constexpr std::chrono::system_clock::time_point kWhen{std::chrono::seconds(1798042282)};

// The newline that ends the last event adds no empty element, so the size of the result is the
// number of events in the file.
std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::istringstream text(ReadFile(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(Analytics, EachEventIsOneLineStampedInUtc) {
    TempFolder folder;
    Analytics analytics;
    analytics.SetDataDir(folder.Path());
    // A fixed clock makes the time stamp predictable, so whole lines can be compared.
    analytics.SetClock([] { return kWhen; });
    analytics.Record("video_request_money");
    analytics.Record("video_request_tap");
    EXPECT_EQ(analytics.FilePath(), folder / "analytics.jsonl");
    EXPECT_EQ(Lines(analytics.FilePath()),
              (std::vector<std::string>{
                  R"({"time":"2026-12-23T16:11:22Z","event":"video_request_money"})",
                  R"({"time":"2026-12-23T16:11:22Z","event":"video_request_tap"})"}));
    EXPECT_EQ(analytics.EventsRecorded(), 2);
}

TEST(Analytics, ANameIsWrittenAsAJsonString) {
    // The quote and the backslash each gain a backslash, the newline becomes its short escape, and
    // the control character 1, which has no short form in JSON, is written as four hex digits.
    EXPECT_EQ(Analytics::Line("a\"b\\c\nd\x01", kWhen),
              R"({"time":"2026-12-23T16:11:22Z","event":"a\"b\\c\nd\u0001"})");
}

TEST(Analytics, TheFileIsCappedAndRotatedOnce) {
    TempFolder folder;
    Analytics analytics;
    // The newline is counted because it takes up room in the file as well. "boost" and "money"
    // have the same length, so this size holds for both events.
    const std::string line = Analytics::Line("video_request_boost", kWhen) + "\n";
    // Room for three lines; the fourth rotates.
    analytics.SetDataDir(folder.Path(), line.size() * 3 + 1);
    analytics.SetClock([] { return kWhen; });
    for (int i = 0; i < 3; ++i) {
        analytics.Record("video_request_boost");
    }
    // Three lines fill the file to one byte below the cap, which is not yet a reason to rotate.
    EXPECT_FALSE(std::filesystem::exists(analytics.RotatedFilePath()));
    analytics.Record("video_request_money");
    EXPECT_EQ(Lines(analytics.RotatedFilePath()).size(), 3u);
    // An assertion, because the next line reads element 0.
    ASSERT_EQ(Lines(analytics.FilePath()).size(), 1u);
    EXPECT_NE(Lines(analytics.FilePath())[0].find("video_request_money"), std::string::npos);

    // A second rotation replaces the first: the newest lines are kept, the oldest go.
    for (int i = 0; i < 3; ++i) {
        // The file already holds the money line. Two tap lines still fit beside it; the third
        // would pass the cap, so money, tap, tap move to the rotated file and the last tap starts
        // a new one.
        analytics.Record("video_request_tap");
    }
    const std::vector<std::string> rotated = Lines(analytics.RotatedFilePath());
    ASSERT_EQ(rotated.size(), 3u);
    EXPECT_NE(rotated[0].find("video_request_money"), std::string::npos);
    EXPECT_EQ(Lines(analytics.FilePath()).size(), 1u);
    EXPECT_LE(std::filesystem::file_size(analytics.FilePath()), line.size() * 3 + 1);
}

TEST(Analytics, TheDefaultCapIsOneMebibyte) {
    EXPECT_EQ(Analytics::kDefaultCapBytes, 1048576u);
}

TEST(Analytics, AFailedWriteIsLoggedOnceAndNeverThrown) {
    testing_support::LogCapture log;
    TempFolder folder;
    Analytics analytics;
    // The data folder is gone: nothing can be written.
    analytics.SetDataDir(folder / "missing");
    analytics.Record("video_request_money");
    analytics.Record("video_request_money");
    // Events are counted even when they cannot be written.
    EXPECT_EQ(analytics.EventsRecorded(), 2);
    const std::string text = log.Text();
    const auto first = text.find("analytics: cannot write");
    ASSERT_NE(first, std::string::npos);
    // Searching from just past the first match shows that the second failure added no line of its
    // own.
    EXPECT_EQ(text.find("analytics: cannot write", first + 1), std::string::npos);

    // It recovers when the folder is back.
    std::filesystem::create_directory(folder / "missing");
    analytics.Record("video_request_money");
    // One line, not three: the events that failed earlier are not written afterwards.
    EXPECT_EQ(Lines(analytics.FilePath()).size(), 1u);
}

TEST(Analytics, WithoutAFolderEventsAreOnlyCounted) {
    Analytics analytics;
    analytics.Record("video_request_money");
    EXPECT_EQ(analytics.EventsRecorded(), 1);
    // Without SetDataDir there is no path to write to, and recording still works.
    EXPECT_TRUE(analytics.FilePath().empty());
}

} // namespace
} // namespace hailstone
