/*
 * Checks the figures drawn from finished simulation runs, first the percentile on its own and then
 * everything ComputeFigures makes of three small games. Game builds each run from formulas for
 * money and level, so the expected medians, durations and stalls can be worked out by hand. A
 * level that a seed does not reach counts as infinitely late, which is why the percentile has to
 * cope with infinity.
 */
#include "app/simulation_statistics.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace hailstone {
namespace {

TEST(SimulationStatistics, PercentilesInterpolateBetweenNeighbours) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> values;
        double fraction;
        double expected;
    };
    // The position is fraction * (count - 1) in sorted order: four values at 0.5 give 1.5, halfway
    // between 2 and 3. With infinities, an exact hit must not blend in its neighbour, and two
    // infinite neighbours must not be subtracted, as either would give NaN.
    const Case cases[] = {
        {{7}, 0.5, 7},
        {{3, 1, 2}, 0.5, 2},
        {{1, 2, 3, 4}, 0.5, 2.5},
        {{0, 10}, 0.1, 1},
        {{0, 10}, 0.9, 9},
        {{1, 2, kInfinity}, 0.5, 2},
        {{1, kInfinity, kInfinity}, 0.5, kInfinity},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(Percentile(c.values, c.fraction), c.expected)
            << "fraction " << c.fraction << " of " << c.values.size() << " values";
    }
    EXPECT_TRUE(std::isnan(Percentile({}, 0.5)));
}

// A game of `minutes` minutes whose money and level follow the given functions of the minute.
SeedRun Game(uint64_t seed, int64_t minutes, double (*money)(int64_t), int32_t (*level)(int64_t)) {
    SeedRun run;
    run.seed = seed;
    for (int64_t minute = 1; minute <= minutes; ++minute) {
        GameSample sample;
        sample.minute = minute;
        sample.level = level(minute);
        sample.money = std::to_string(static_cast<int64_t>(money(minute)));
        sample.gameOvers = minute / 20; // one game over every 20 minutes: 3 per hour
        run.samples.push_back(sample);
    }
    // The starting level counts as reached at time 0, so that its duration has a beginning; later
    // entries are added only for minutes where the level rises.
    run.levels.push_back({level(1), 0.0});
    for (int64_t minute = 2; minute <= minutes; ++minute) {
        if (level(minute) > level(minute - 1)) {
            run.levels.push_back({level(minute), static_cast<double>(minute)});
        }
    }
    run.end = GameEnd{minutes * 3600, 1.0};
    return run;
}

TEST(SimulationStatistics, LevelsGameOversAndStallsOfKnownGames) {
    SimulationResults results;
    results.hours = 1.0;
    // Seed 1 levels up every 6 minutes and always gets richer; seed 2 every 12 minutes, and its
    // money stands still from minute 30 to 45 at level 3; seed 3 never levels up.
    results.runs.push_back(Game(
        1, 60, [](int64_t m) { return 100.0 * m; }, [](int64_t m) { return int32_t(m / 6); }));
    results.runs.push_back(Game(
        2, 60, [](int64_t m) { return m < 30 || m > 45 ? 100.0 * m : 3000.0; },
        [](int64_t m) { return int32_t(m / 12); }));
    results.runs.push_back(Game(
        3, 60, [](int64_t m) { return 50.0 * m; }, [](int64_t) { return int32_t(0); }));

    const SimulationFigures figures = ComputeFigures(results);
    // Samples begin at minute 1, so index 59 is minute 60.
    ASSERT_EQ(figures.minutes.size(), 60u);
    EXPECT_EQ(figures.minutes[59].seeds, 3);
    EXPECT_DOUBLE_EQ(figures.minutes[59].level.median, 5); // levels 10, 5 and 0
    // Seeds 1 and 2 both hold 6000 by then, and seed 3 holds 3000.
    EXPECT_DOUBLE_EQ(figures.minutes[59].money.median, 6000);

    ASSERT_EQ(figures.timesToLevel.size(), 4u);
    EXPECT_EQ(figures.timesToLevel[0].level, 5);
    EXPECT_EQ(figures.timesToLevel[0].reached, 2);
    EXPECT_DOUBLE_EQ(figures.timesToLevel[0].medianMinute, 60); // minutes 30, 60 and never
    EXPECT_EQ(figures.timesToLevel[1].reached, 1);
    // Only one seed of three gets there, so the middle value is an infinite one.
    EXPECT_TRUE(std::isinf(figures.timesToLevel[1].medianMinute));

    ASSERT_FALSE(figures.levelDurations.empty());
    EXPECT_EQ(figures.levelDurations[1].level, 1);
    // Seed 3 stays at level 0 and adds no duration here. Seed 1 is at level 1 from minute 6 to 12,
    // seed 2 from 12 to 24.
    EXPECT_EQ(figures.levelDurations[1].seeds, 2);
    EXPECT_DOUBLE_EQ(figures.levelDurations[1].minutes.median, 9); // 6 and 12 minutes

    EXPECT_DOUBLE_EQ(figures.gameOversPerHour, 3);
    ASSERT_FALSE(figures.gameOverRates.empty());
    EXPECT_EQ(figures.gameOverRates[0].fromMinute, 0);
    EXPECT_EQ(figures.gameOverRates[0].toMinute, 10);

    ASSERT_EQ(figures.moneyStalls.size(), 1u);
    EXPECT_EQ(figures.moneyStalls[0].level, 2); // it began at minute 30, at level 30 / 12
    EXPECT_EQ(figures.moneyStalls[0].seeds, 1);
    // Seed 2 first holds 3000 at minute 30 and next has more at minute 46, with 4600: 16 minutes.
    EXPECT_DOUBLE_EQ(figures.moneyStalls[0].medianMinutes, 16);
    EXPECT_EQ(figures.moneyStalls[0].firstMinute, 30);
}

} // namespace
} // namespace hailstone
