// Every key the game keeps in the preferences store, with the kind of value it holds and the
// values the game accepts under it: what play can reach, with headroom, so that progress exported
// after the longest play always imports again, and small enough that no arithmetic fed by a value
// in range overflows (the level requirement, the prices and values of the upgrade tracks, the
// level-up bonus). Loading holds a value outside its range at the nearest end; an import refuses
// it.
#pragma once

#include "engine/store/display_settings.hpp"
#include "foundation/saved_texts.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace hailstone {

struct SavedKey {
    enum class Kind { Integer, String };

    std::string_view name;
    Kind kind;
    // Integers: the lowest and the highest value accepted.
    std::int32_t least = 0;
    std::int32_t most = 0;
    // Strings: the most bytes accepted.
    std::size_t longestText = 0;
    // The stored key is the name followed by a quest's id in plain decimal digits.
    bool isPrefix = false;
    // Strings: the plain digits of a whole non-negative amount that a Decimal holds.
    bool wholeAmount = false;
    // Integers: the value used when the key is absent or holds a text that is not a number.
    std::int32_t fallback = 0;
    // Strings: the check the game applies when it reads the text (saved_texts.hpp), or none.
    std::string (*textProblem)(std::string_view text) = nullptr;
};

namespace saved_keys {

inline constexpr std::string_view kMoney = "MONEY"; // plain digits of the current money
inline constexpr std::string_view kMaxBallNum = "MAXBALLNUM";
inline constexpr std::string_view kBallDamage = "BALLDAMAGE";
inline constexpr std::string_view kTapDamage = "TAPDAMAGE";
inline constexpr std::string_view kBallSpeed = "BALLSPEED";
inline constexpr std::string_view kOffline = "OFFLINE";
inline constexpr std::string_view kFireRate = "FIRERATE";
inline constexpr std::string_view kDestroyedBlocks = "DESTROYEDBLOCKS";
inline constexpr std::string_view kCurrentLevel = "CURRENT_LEVEL";
inline constexpr std::string_view kSound = "SOUND";              // 1 when sound is switched off
inline constexpr std::string_view kFirstLaunch = "FIRST_LAUNCH"; // only its presence counts
inline constexpr std::string_view kOldLoginTime = "OLD_LOGIN_TIME";
// Followed by the quest's id in plain decimal digits, e.g. "QUEST_PROGRESSION_7".
inline constexpr std::string_view kQuestProgressionPrefix = "QUEST_PROGRESSION_";
inline constexpr std::string_view kQuestCollectedPrefix = "QUEST_COLLECTED_";
// The player's language from the settings panel: "ko", "ja" or "en". Missing or empty: follow the
// device. Any other value is ignored (with a log line) and the device's language is used.
inline constexpr std::string_view kLanguage = "HS_LANGUAGE";
// The web server whose "Date" header is the trusted clock of the offline earnings: a URL the HTTP
// client accepts (engine/http_client.hpp, UrlRefusal); any other value is logged and the default
// server is used. Set by `--time-server URL`.
inline constexpr std::string_view kTimeServer = "TIME_SERVER";
// The background the player last picked with "change background", as its place in the field's
// list of backgrounds; missing: a background drawn at random each start.
inline constexpr std::string_view kBackground = "HS_BACKGROUND";
// What the first-session guide has seen the player do: one bit per lesson (guide_lessons.hpp).
inline constexpr std::string_view kGuideLearned = "HS_GUIDE_LEARNED";

// The lifetime statistics: counts, whole seconds, and amounts in plain digits.
inline constexpr std::string_view kStatBlocksByBall = "STAT_BLOCKS_BY_BALL";
inline constexpr std::string_view kStatBlocksByLaser = "STAT_BLOCKS_BY_LASER";
inline constexpr std::string_view kStatBlocksByTap = "STAT_BLOCKS_BY_TAP";
inline constexpr std::string_view kStatBossesBeaten = "STAT_BOSSES_BEATEN";
inline constexpr std::string_view kStatPerfectWaves = "STAT_PERFECT_WAVES";
inline constexpr std::string_view kStatVideosWatched = "STAT_VIDEOS_WATCHED";
inline constexpr std::string_view kStatGameOvers = "STAT_GAME_OVERS";
inline constexpr std::string_view kStatHighestLevel = "STAT_HIGHEST_LEVEL";
inline constexpr std::string_view kStatSecondsPlayed = "STAT_SECONDS_PLAYED";
inline constexpr std::string_view kStatSecondsAway = "STAT_SECONDS_AWAY";
inline constexpr std::string_view kStatDamageDealt = "STAT_DAMAGE_DEALT";
inline constexpr std::string_view kStatMoneyOnline = "STAT_MONEY_ONLINE";
inline constexpr std::string_view kStatMoneyOffline = "STAT_MONEY_OFFLINE";

} // namespace saved_keys

namespace saved_ranges {

// The highest levels of the capped upgrade tracks: a track there is not bought further.
inline constexpr std::int32_t kMaxBallNumTopLevel = 45;
inline constexpr std::int32_t kBallSpeedTopLevel = 15;
inline constexpr std::int32_t kOfflineTopLevel = 15;
inline constexpr std::int32_t kFireRateTopLevel = 21;
// Ball and tap damage have no top level of their own. A level costs at least 50 x level^2, so
// 10^8 levels lie far beyond any play; there the ball damage (about 5.8 x level) and the tap
// damage (1.25 x level) still fit 32 bits, and a purchase stops.
inline constexpr std::int32_t kUncappedTopLevel = 100'000'000;
// The player's level: 10^8 level-ups of at least 100 blocks each lie far beyond any play, and
// level x 10, the level requirement's term, stays far inside 32 bits there.
inline constexpr std::int32_t kTopLevel = 100'000'000;
// Blocks toward the next level: at most 850 are needed, and blocks reaching the bottom take some
// away again before the count turns into a game over.
inline constexpr std::int32_t kDestroyedBlocksBound = 1'000'000;
// Quest progress counts up to the largest 32-bit value and stays there.
inline constexpr std::int32_t kTopQuestProgress = std::numeric_limits<std::int32_t>::max();
// Money is the digits of a whole amount from 0 to the largest Decimal (29 digits).
inline constexpr std::size_t kLongestMoney = 29;
// The reference time of the offline earnings, a date-time text.
inline constexpr std::size_t kLongestLoginTime = 64;
// A language code of two letters, or nothing.
inline constexpr std::size_t kLongestLanguage = 2;
// The time server's URL, as long as the HTTP client accepts one.
inline constexpr std::size_t kLongestTimeServer = 2048;
// The field has five backgrounds.
inline constexpr std::int32_t kLastBackground = 4;
// Five lessons, one bit each.
inline constexpr std::int32_t kAllLessonsLearned = (1 << 5) - 1;

} // namespace saved_ranges

// The key of the player's level, fixed before any scene object runs.
inline const std::string CURRENT_LEVEL{saved_keys::kCurrentLevel};

// A lifetime count reaches the largest 32-bit value and stays there.
constexpr SavedKey SavedCount(std::string_view name) {
    return {name, SavedKey::Kind::Integer, 0, std::numeric_limits<std::int32_t>::max()};
}
// A lifetime amount, as the money is kept.
constexpr SavedKey SavedAmount(std::string_view name) {
    return {name, SavedKey::Kind::String, 0, 0, saved_ranges::kLongestMoney, false, true};
}

// The display settings keep their ranges beside their keys, with the engine that reads them.
constexpr SavedKey DisplaySetting(const IntSetting& setting) {
    SavedKey key{setting.key, SavedKey::Kind::Integer, setting.least, setting.most};
    key.fallback = setting.fallback;
    return key;
}

inline constexpr std::array<SavedKey, 37> kSavedKeys{{
    SavedAmount(saved_keys::kMoney),
    {saved_keys::kMaxBallNum, SavedKey::Kind::Integer, 0, saved_ranges::kMaxBallNumTopLevel},
    {saved_keys::kBallDamage, SavedKey::Kind::Integer, 0, saved_ranges::kUncappedTopLevel},
    {saved_keys::kTapDamage, SavedKey::Kind::Integer, 0, saved_ranges::kUncappedTopLevel},
    {saved_keys::kBallSpeed, SavedKey::Kind::Integer, 0, saved_ranges::kBallSpeedTopLevel},
    {saved_keys::kOffline, SavedKey::Kind::Integer, 0, saved_ranges::kOfflineTopLevel},
    {saved_keys::kFireRate, SavedKey::Kind::Integer, 0, saved_ranges::kFireRateTopLevel},
    {saved_keys::kDestroyedBlocks, SavedKey::Kind::Integer, -saved_ranges::kDestroyedBlocksBound,
     saved_ranges::kDestroyedBlocksBound},
    {saved_keys::kCurrentLevel, SavedKey::Kind::Integer, 0, saved_ranges::kTopLevel},
    {saved_keys::kSound, SavedKey::Kind::Integer, 0, 1},
    {saved_keys::kFirstLaunch, SavedKey::Kind::Integer, 0, 1},
    {saved_keys::kOldLoginTime, SavedKey::Kind::String, 0, 0, saved_ranges::kLongestLoginTime,
     false, false, 0, LoginTimeTextProblem},
    {saved_keys::kQuestProgressionPrefix, SavedKey::Kind::Integer, 0,
     saved_ranges::kTopQuestProgress, 0, true},
    {saved_keys::kQuestCollectedPrefix, SavedKey::Kind::Integer, 0, 1, 0, true},
    {saved_keys::kLanguage, SavedKey::Kind::String, 0, 0, saved_ranges::kLongestLanguage, false,
     false, 0, LanguageTextProblem},
    DisplaySetting(display_keys::kFrameCap),
    DisplaySetting(display_keys::kReducedEffects),
    DisplaySetting(display_keys::kVolume),
    DisplaySetting(display_keys::kNumberFormat),
    DisplaySetting(display_keys::kMusic),
    DisplaySetting(display_keys::kMusicVolume),
    {saved_keys::kTimeServer, SavedKey::Kind::String, 0, 0, saved_ranges::kLongestTimeServer, false,
     false, 0, TimeServerTextProblem},
    {saved_keys::kBackground, SavedKey::Kind::Integer, 0, saved_ranges::kLastBackground},
    {saved_keys::kGuideLearned, SavedKey::Kind::Integer, 0, saved_ranges::kAllLessonsLearned},
    SavedCount(saved_keys::kStatBlocksByBall),
    SavedCount(saved_keys::kStatBlocksByLaser),
    SavedCount(saved_keys::kStatBlocksByTap),
    SavedCount(saved_keys::kStatBossesBeaten),
    SavedCount(saved_keys::kStatPerfectWaves),
    SavedCount(saved_keys::kStatVideosWatched),
    SavedCount(saved_keys::kStatGameOvers),
    {saved_keys::kStatHighestLevel, SavedKey::Kind::Integer, 0, saved_ranges::kTopLevel},
    SavedCount(saved_keys::kStatSecondsPlayed),
    SavedCount(saved_keys::kStatSecondsAway),
    SavedAmount(saved_keys::kStatDamageDealt),
    SavedAmount(saved_keys::kStatMoneyOnline),
    SavedAmount(saved_keys::kStatMoneyOffline),
}};

// The most bytes any string key accepts.
constexpr std::size_t LongestSavedText() {
    std::size_t longest = 0;
    for (const SavedKey& key : kSavedKeys) {
        longest = std::max(longest, key.longestText);
    }
    return longest;
}

} // namespace hailstone
