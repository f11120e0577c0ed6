/*
 * Checks the text form of a simulation's records: FormatRecord turns a record into one
 * comma-separated line, and ParseRecord reads it back or gives nothing for a line that does not
 * fit.
 */
#include "app/simulation_records.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

TEST(SimulationRecords, EachRecordReadsBackAsWritten) {
    GameSample sample;
    sample.minute = 17;
    sample.level = 4;
    // 28 digits do not fit a 64-bit integer, so the money has to travel as text.
    sample.money = "1234567890123456789012345678";
    sample.blocksDestroyed = 901;
    sample.gameOvers = 3;
    sample.trackLevels = {5, 7, 20, 2, 1, 9};
    sample.videosWatched = 2;
    const GameRecord records[] = {sample, LevelReached{12, 33.25}, GameEnd{216000, 7.5}};
    for (const GameRecord& record : records) {
        const std::string line = FormatRecord(record);
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        std::optional<GameRecord> read = ParseRecord(line);
        ASSERT_TRUE(read) << line;
        EXPECT_EQ(read->index(), record.index()) << line;
        if (const auto* back = std::get_if<GameSample>(&*read)) {
            EXPECT_EQ(*back, sample);
        } else if (const auto* reached = std::get_if<LevelReached>(&*read)) {
            EXPECT_EQ(*reached, (LevelReached{12, 33.25}));
        }
    }
    EXPECT_EQ(FormatRecord(sample), "s,17,4,1234567890123456789012345678,901,3,5,7,20,2,1,9,2");
}

TEST(SimulationRecords, ALineThatIsNotARecordIsRefused) {
    // A sample has 13 fields, tag included: one long line here fails on its money, the other on a
    // fourteenth field. "levels" has as many fields as an "l" record, so the tag must match as a
    // whole.
    for (const char* line :
         {"", "s", "x,1,2", "l,3", "l,3,abc", "e,10", "s,1,2,3", "s,1,0,12;rm,5,0,1,1,1,1,1,1,0",
          "s,1,0,12,5,0,1,1,1,1,1,1,0,9", "levels,1,2"}) {
        EXPECT_FALSE(ParseRecord(line)) << line;
    }
}

} // namespace
} // namespace hailstone
