// Play from a store with every saved key at one end of its range: no arithmetic fed by a stored
// value leaves its type (the sanitizer build stops at the first that does, float-to-integer
// conversions included), the money never falls below 0, and everything the game saves stays in
// range, so its export imports again.
//
// HAILSTONE_EXTREME_SECONDS sets the game seconds of each run (default 120). The full hour, in the
// sanitizer build:
//   HAILSTONE_EXTREME_SECONDS=3600 build/sanitize/tests/test_app --gtest_filter='ExtremeStore*'
#include "app/headless_run.hpp"
#include "app/save_file.hpp"
#include "economy/statistics.hpp"
#include "engine/store/data_dir.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"
#include "foundation/saved_keys.hpp"
#include "support/date_server.hpp"
#include "support/temp_folder.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace hailstone {
namespace {

using testing_support::TempFolder;

enum class End { Least, Most };

constexpr int kQuestIds = 10; // the quests keep their keys under ids 0 .. 9

double RunSeconds() {
    const char* given = std::getenv("HAILSTONE_EXTREME_SECONDS");
    return given != nullptr ? std::strtod(given, nullptr) : 120.0;
}

// The text at one end of what a string key accepts: the shortest and the longest of its kind.
std::string TextAt(const SavedKey& key, End end) {
    if (key.wholeAmount) {
        return end == End::Least ? "0" : Decimal::MaxValue.ToString();
    }
    if (key.name == saved_keys::kOldLoginTime) {
        // The latest time, in the future, pays least; the earliest pays the longest absence.
        return end == End::Least ? "9999-12-31T23:59:59Z" : "0001-01-01T00:00:00Z";
    }
    if (key.name == saved_keys::kLanguage) {
        return end == End::Least ? "" : "ja";
    }
    if (key.name == saved_keys::kTimeServer) {
        const std::string server = "http://127.0.0.1:9/";
        return end == End::Least ? server
                                 : server + std::string(key.longestText - server.size(), 'a');
    }
    ADD_FAILURE() << "no ends chosen for the text under " << key.name;
    return {};
}

void StoreEveryKeyAt(Preferences& store, End end) {
    for (const SavedKey& key : kSavedKeys) {
        const auto write = [&](const std::string& name) {
            if (key.kind == SavedKey::Kind::Integer) {
                store.SetInt(name, end == End::Least ? key.least : key.most);
            } else {
                store.SetString(name, TextAt(key, end));
            }
        };
        if (key.isPrefix) {
            for (int id = 0; id < kQuestIds; ++id) {
                write(std::string(key.name) + std::to_string(id));
            }
        } else {
            write(std::string(key.name));
        }
    }
}

struct StoreCase {
    const char* name;
    End end;
    // Written over the ends.
    std::vector<PreferenceEntry> changes;
};

void PrintTo(const StoreCase& store, std::ostream* out) {
    *out << store.name;
}

class ExtremeStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(ExtremeStore, PlaysWithoutLeavingARangeAndTheMoneyNeverFallsBelowZero) {
    TempFolder folder;
    {
        Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
        StoreEveryKeyAt(store, GetParam().end);
        for (const PreferenceEntry& change : GetParam().changes) {
            if (const auto* number = std::get_if<std::int32_t>(&change.value)) {
                store.SetInt(change.key, *number);
            } else {
                store.SetString(change.key, std::get<std::string>(change.value));
            }
        }
    }
    testing_support::DateServer server;
    server.AnswerWithTime(1798042282);
    HeadlessOptions options;
    options.seconds = RunSeconds();
    options.seed = 7;
    options.dataDir = folder.Path();
    options.timeServer = server.Url();
    int64_t framesBelowZero = 0;
    options.afterFrame = [&](int64_t) {
        const Statistics* wallet = Statistics::_instance.Get();
        if (wallet != nullptr && wallet->money.IsNegative()) {
            ++framesBelowZero;
        }
    };
    std::ostringstream progress;
    const RunSummary summary = RunHeadless(options, progress);
    EXPECT_EQ(summary.frames, static_cast<int64_t>(options.seconds * options.fps));
    EXPECT_GT(summary.waves, 1); // the game plays on: no panel holds it behind the start
    EXPECT_GT(summary.blocksDestroyed, 0);
    if (GetParam().end == End::Most) {
        EXPECT_EQ(summary.level, saved_ranges::kTopLevel);
    }
    EXPECT_EQ(framesBelowZero, 0);
    EXPECT_FALSE(Decimal::Parse(summary.money).IsNegative()) << summary.money;
    EXPECT_TRUE(summary.saved);

    const Preferences store = Preferences::OpenFile(PreferencesFilePath(folder.Path()));
    const SaveFileContents imported = ReadSaveFile(WriteSaveFile(store.AllEntries()));
    for (const std::string& problem : imported.problems) {
        ADD_FAILURE() << "the export would be refused: " << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryKey, ExtremeStore,
    ::testing::Values(StoreCase{"AtTheLeast", End::Least, {}},
                      StoreCase{"AtTheMost", End::Most, {}},
                      // Blocks whose hit points wrapped below zero once made this money negative.
                      StoreCase{"LittleMoneyAtAHighLevelWithTheTopBallDamage",
                                End::Least,
                                {{"MONEY", std::string("1000")},
                                 {"CURRENT_LEVEL", 100000},
                                 {"BALLDAMAGE", saved_ranges::kUncappedTopLevel}}}),
    [](const ::testing::TestParamInfo<StoreCase>& tested) {
        return std::string(tested.param.name);
    });

} // namespace
} // namespace hailstone
