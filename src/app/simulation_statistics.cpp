/*
 * Reduces the games of all seeds to the figures for the summary and the plots. ComputeFigures runs
 * each computation separately over the same results, so their order does not matter, and nearly
 * all of them end in Percentile or SpreadOf. Samples are found by position: the one for minute m
 * is at index m - 1, which holds only while each run has one sample per minute, in order from
 * minute 1. Games may differ in length, and each computation decides for itself which seeds count.
 */
#include "app/simulation_statistics.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace hailstone {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Goes through a double, so very large amounts lose their last digits; that is precise enough for
// spreads and for comparing highs.
double MoneyValue(const GameSample& sample) {
    return std::strtod(sample.money.c_str(), nullptr);
}

int64_t LongestGame(const SimulationResults& results) {
    size_t longest = 0;
    for (const SeedRun& run : results.runs) {
        longest = std::max(longest, run.samples.size());
    }
    return static_cast<int64_t>(longest);
}

// Seeds whose game ended earlier drop out of the later minutes, so the spreads there rest on fewer
// values. The longest game still plays each minute up to the last, so no minute is left without a
// value.
std::vector<MinuteFigures> ComputeMinutes(const SimulationResults& results) {
    std::vector<MinuteFigures> figures;
    const int64_t longest = LongestGame(results);
    for (int64_t minute = 1; minute <= longest; ++minute) {
        std::vector<double> levels;
        std::vector<double> money;
        std::array<std::vector<double>, kUpgradeTracks.size()> tracks;
        for (const SeedRun& run : results.runs) {
            if (static_cast<int64_t>(run.samples.size()) < minute) {
                continue;
            }
            const GameSample& sample = run.samples[static_cast<size_t>(minute - 1)];
            levels.push_back(sample.level);
            money.push_back(MoneyValue(sample));
            for (size_t track = 0; track < tracks.size(); ++track) {
                tracks[track].push_back(sample.trackLevels[track]);
            }
        }
        MinuteFigures now;
        now.minute = minute;
        now.seeds = static_cast<int>(levels.size());
        now.level = SpreadOf(levels);
        now.money = SpreadOf(money);
        for (size_t track = 0; track < tracks.size(); ++track) {
            now.trackMedians[track] = Percentile(tracks[track], 0.5);
        }
        figures.push_back(now);
    }
    return figures;
}

// emplace leaves an existing entry alone, so a level listed twice keeps its earlier place in the
// list. The map also puts the levels in ascending order.
std::map<int32_t, double> FirstMinutes(const SeedRun& run) {
    std::map<int32_t, double> first;
    for (const LevelReached& reached : run.levels) {
        first.emplace(reached.level, reached.minute);
    }
    return first;
}

// The time on a level runs from first reaching it to first reaching the next: level 3 at 4.50 and
// level 4 at 7.00 give 2.50 minutes for level 3. Where a run has no entry for the next level, it
// adds nothing, so the level a game ends on is left out.
std::vector<LevelDuration> ComputeLevelDurations(const SimulationResults& results) {
    std::map<int32_t, std::vector<double>> durations;
    for (const SeedRun& run : results.runs) {
        const std::map<int32_t, double> first = FirstMinutes(run);
        for (const auto& [level, minute] : first) {
            // A game from an export starts part-way through its first level.
            if (results.fromSave && minute == 0.0) {
                continue;
            }
            const auto next = first.find(level + 1);
            if (next != first.end()) {
                durations[level].push_back(next->second - minute);
            }
        }
    }
    std::vector<LevelDuration> figures;
    for (const auto& [level, minutes] : durations) {
        figures.push_back({level, static_cast<int>(minutes.size()), SpreadOf(minutes)});
    }
    return figures;
}

std::vector<TimeToLevel> ComputeTimesToLevel(const SimulationResults& results) {
    std::vector<TimeToLevel> figures;
    for (int32_t level : kSummaryLevels) {
        TimeToLevel figure{level, 0, kInfinity};
        std::vector<double> minutes;
        for (const SeedRun& run : results.runs) {
            double when = kInfinity;
            for (const LevelReached& reached : run.levels) {
                // At or above, so a game that jumps over the level or starts beyond it still
                // counts as having reached it.
                if (reached.level >= level) {
                    when = reached.minute;
                    break;
                }
            }
            figure.reached += std::isinf(when) ? 0 : 1;
            // Seeds that did not get there go in as infinity rather than being left out, which
            // would make the median look too early. Times of 12, 20 and infinity give a median of
            // 20.
            minutes.push_back(when);
        }
        figure.medianMinute = Percentile(minutes, 0.5);
        figures.push_back(figure);
    }
    return figures;
}

// The counts are running totals, so a span's game overs are the difference of two of them. Minute
// 0 has no sample and stands for zero. Other minutes must not exceed the run's number of samples.
int64_t GameOversAt(const SeedRun& run, int64_t minute) {
    return minute == 0 ? 0 : run.samples[static_cast<size_t>(minute - 1)].gameOvers;
}

std::vector<GameOverRate> ComputeGameOverRates(const SimulationResults& results) {
    // About a dozen spans over a game, of whole tens of minutes.
    const int64_t minutes = LongestGame(results);
    // Rounds a twelfth of the game up to a multiple of ten: 500 minutes give 41, then (41 + 9) /
    // 10 * 10 = 50. Short games get the minimum of 10.
    const int64_t span = std::max<int64_t>(10, (minutes / 12 + 9) / 10 * 10);
    std::vector<GameOverRate> figures;
    for (int64_t from = 0; from < minutes; from += span) {
        // The last span is cut at the longest game's end, so it can be shorter than the others;
        // the rate below divides by its real length.
        const int64_t to = std::min(from + span, minutes);
        double sum = 0.0;
        int seeds = 0;
        for (const SeedRun& run : results.runs) {
            // A seed that stopped inside the span is left out, as its count would cover only part
            // of the time. This also guarantees that GameOversAt finds both samples.
            if (static_cast<int64_t>(run.samples.size()) >= to) {
                sum += static_cast<double>(GameOversAt(run, to) - GameOversAt(run, from));
                ++seeds;
            }
        }
        if (seeds > 0) {
            const double hours = static_cast<double>(to - from) / 60.0;
            figures.push_back({from, to, sum / seeds / hours});
        }
    }
    return figures;
}

// One seed's stretch without a new high of money; `level` and `from` belong to the sample that set
// the last high.
struct Stall {
    int32_t level;
    int64_t from;
    int64_t minutes;
};

// Follows the highest money so far and measures the time from one high to the next. A high at
// minute 20 that is first beaten at minute 33 gives a stall of 13 minutes; beaten at minute 29, it
// gives none, as 9 is below kStallMinutes.
std::vector<Stall> StallsOf(const SeedRun& run) {
    std::vector<Stall> stalls;
    if (run.samples.empty()) {
        return stalls;
    }
    double peak = MoneyValue(run.samples.front());
    size_t peakAt = 0;
    // Must run before `peakAt` moves on, because it reads the start of the stretch from there.
    const auto closeStretch = [&](size_t endAt) {
        const int64_t length = run.samples[endAt].minute - run.samples[peakAt].minute;
        if (length >= kStallMinutes) {
            stalls.push_back({run.samples[peakAt].level, run.samples[peakAt].minute, length});
        }
    };
    for (size_t at = 1; at < run.samples.size(); ++at) {
        const double money = MoneyValue(run.samples[at]);
        // Strictly greater, so merely getting back to the old high does not end a stall.
        if (money > peak) {
            closeStretch(at);
            peak = money;
            peakAt = at;
        }
    }
    // The last stretch has no new high to end it, so it is closed at the final sample. With a
    // single sample its length is 0 and nothing is added.
    closeStretch(run.samples.size() - 1);
    return stalls;
}

std::vector<MoneyStall> ComputeMoneyStalls(const SimulationResults& results) {
    struct AtLevel {
        int seeds = 0;
        std::vector<double> lengths;
        std::vector<double> starts;
    };
    std::map<int32_t, AtLevel> byLevel;
    for (const SeedRun& run : results.runs) {
        int32_t counted = -1; // a seed counts once per level, stalls come in level order
        for (const Stall& stall : StallsOf(run)) {
            AtLevel& level = byLevel[stall.level];
            // Compares with the previous stall alone, so a seed's stalls on one level have to
            // follow each other for it to be counted once.
            if (counted != stall.level) {
                ++level.seeds;
                counted = stall.level;
            }
            level.lengths.push_back(static_cast<double>(stall.minutes));
            level.starts.push_back(static_cast<double>(stall.from));
        }
    }
    std::vector<MoneyStall> figures;
    for (const auto& [level, found] : byLevel) {
        // The medians are over stalls, not seeds: a seed that stalled twice on a level contributes
        // two lengths and two starts.
        figures.push_back({level, found.seeds, Percentile(found.lengths, 0.5),
                           std::llround(Percentile(found.starts, 0.5))});
    }
    return figures;
}

} // namespace

// Takes a copy because it sorts. The position falls between two ranks: for 10, 20, 30, 40 and a
// fraction of 0.1 it is 0.3, which gives 10 + (20 - 10) * 0.3 = 13. No values give NaN, which
// callers have to expect.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    std::sort(values.begin(), values.end());
    const double position = fraction * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(position));
    const size_t above = std::min(below + 1, values.size() - 1);
    const double weight = position - static_cast<double>(below);
    // Needed for infinite values, not just a shortcut: infinity minus infinity and infinity times
    // a weight of zero are both NaN. With one finite and one infinite neighbour, the interpolation
    // below correctly gives infinity.
    if (weight == 0.0 || values[below] == values[above]) {
        return values[below];
    }
    return values[below] + (values[above] - values[below]) * weight;
}

Spread SpreadOf(const std::vector<double>& values) {
    return {Percentile(values, 0.1), Percentile(values, 0.5), Percentile(values, 0.9)};
}

SimulationFigures ComputeFigures(const SimulationResults& results) {
    SimulationFigures figures;
    figures.minutes = ComputeMinutes(results);
    figures.levelDurations = ComputeLevelDurations(results);
    figures.timesToLevel = ComputeTimesToLevel(results);
    figures.gameOverRates = ComputeGameOverRates(results);
    figures.moneyStalls = ComputeMoneyStalls(results);

    int64_t minutesPlayed = 0;
    int64_t gameOvers = 0;
    std::vector<double> perSeed;
    for (const SeedRun& run : results.runs) {
        if (run.samples.empty()) {
            continue;
        }
        // One sample per minute, so the number of samples is the time played. Runs without samples
        // were skipped above, which keeps this divisor above zero.
        const auto minutes = static_cast<int64_t>(run.samples.size());
        minutesPlayed += minutes;
        gameOvers += run.samples.back().gameOvers;
        perSeed.push_back(static_cast<double>(run.samples.back().gameOvers) * 60.0 /
                          static_cast<double>(minutes));
    }
    figures.gameHoursPlayed = static_cast<double>(minutesPlayed) / 60.0;
    // Pools all game time, so longer games weigh more, unlike the spread by seed. With 6 game
    // overs in 60 minutes and 3 in 120, the pooled rate is 9 * 60 / 180 = 3 per hour, while the
    // median of the seeds' rates 6 and 1.5 is 3.75.
    figures.gameOversPerHour =
        minutesPlayed > 0 ? static_cast<double>(gameOvers) * 60.0 / minutesPlayed : 0.0;
    figures.gameOversPerHourBySeed = SpreadOf(perSeed);
    return figures;
}

} // namespace hailstone
