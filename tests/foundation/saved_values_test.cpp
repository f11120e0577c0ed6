// Loading the saved integers as the game uses them: held in range, and a text that is not a number
// takes the key's own default, never a 0 the key may not hold.
#include "engine/log_capture.hpp"
#include "engine/store/display_settings.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace hailstone {
namespace {

// One row: what the store holds before the load, and what the load must return and log.
struct LoadCase {
    std::string key;
    std::optional<PreferenceValue> stored; // none: the key is absent
    std::int32_t used;
    bool logged;
};

TEST(LoadSavedInt, HoldsValuesInRangeAndGivesTheDefaultForATextThatIsNotANumber) {
    // Only an absent key loads silently. A text is logged even when it parses in range, as "60"
    // does, and both "7" and the integer 5 come up to 30.
    const std::vector<LoadCase> cases{
        {"FRAME_CAP", std::nullopt, 300, false},
        {"FRAME_CAP", std::string(""), 300, true},
        {"FRAME_CAP", std::string("fast"), 300, true},
        {"FRAME_CAP", std::string("60"), 60, true},
        {"FRAME_CAP", std::string("7"), 30, true},
        {"FRAME_CAP", 5, 30, true},
        {"VOLUME", std::string(""), 100, true},
        {"CURRENT_LEVEL", std::nullopt, 0, false},
        {"CURRENT_LEVEL", std::string("x"), 0, true},
        {"CURRENT_LEVEL", std::string("12"), 12, true},
        {"CURRENT_LEVEL", 2147483647, saved_ranges::kTopLevel, true},
        {"DESTROYEDBLOCKS", std::string("-5000000"), -saved_ranges::kDestroyedBlocksBound, true},
        {"QUEST_PROGRESSION_3", std::string("many"), 0, true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh capture for each row, opened before the load, so a line logged for an earlier
        // row with the same key cannot count for this one.
        testing_support::LogCapture log;
        Preferences store = Preferences::OpenInMemory();
        if (c.stored) {
            // get_if gives null when the value is not an integer, which leaves the text for the
            // other branch.
            if (const auto* number = std::get_if<std::int32_t>(&*c.stored)) {
                store.SetInt(c.key, *number);
            } else {
                store.SetString(c.key, std::get<std::string>(*c.stored));
            }
        }
        EXPECT_EQ(LoadSavedInt(store, c.key), c.used);
        // Checked both ways: a row with logged false fails if the quoted key turns up in the log.
        EXPECT_EQ(log.Text().find("\"" + c.key + "\"") != std::string::npos, c.logged)
            << log.Text();
    }
}

TEST(LoadSavedInt, ADisplaySettingTakesTheSameDefaultAsTheDisplayReadsIt) {
    Preferences store = Preferences::OpenInMemory();
    store.SetString(display_keys::kFrameCap.key, "");
    // The two readers are compared with each other, not with a fixed number, so the test still
    // holds if the default changes.
    EXPECT_EQ(LoadSavedInt(store, display_keys::kFrameCap.key),
              ReadSetting(store, display_keys::kFrameCap));
}

} // namespace
} // namespace hailstone
