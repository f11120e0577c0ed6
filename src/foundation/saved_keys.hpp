// Every key the game keeps in the preferences store, with the kind of value it holds.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace hailstone {

struct SavedKey {
    std::string_view name;
    enum class Kind { Integer, String } kind;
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
// The web server whose "Date" header is the trusted clock of the offline earnings: a URL the HTTP
// client accepts (engine/http_client.hpp, UrlRefusal); any other value is logged and the default
// server is used. Set by `--time-server URL`.
inline constexpr std::string_view kTimeServer = "TIME_SERVER";

} // namespace saved_keys

// The key of the player's level, fixed before any scene object runs.
inline const std::string CURRENT_LEVEL{saved_keys::kCurrentLevel};

// The two quest entries are prefixes: the stored key is the prefix followed by the quest's id.
inline constexpr std::array<SavedKey, 15> kSavedKeys{{
    {saved_keys::kMoney, SavedKey::Kind::String},
    {saved_keys::kMaxBallNum, SavedKey::Kind::Integer},
    {saved_keys::kBallDamage, SavedKey::Kind::Integer},
    {saved_keys::kTapDamage, SavedKey::Kind::Integer},
    {saved_keys::kBallSpeed, SavedKey::Kind::Integer},
    {saved_keys::kOffline, SavedKey::Kind::Integer},
    {saved_keys::kFireRate, SavedKey::Kind::Integer},
    {saved_keys::kDestroyedBlocks, SavedKey::Kind::Integer},
    {saved_keys::kCurrentLevel, SavedKey::Kind::Integer},
    {saved_keys::kSound, SavedKey::Kind::Integer},
    {saved_keys::kFirstLaunch, SavedKey::Kind::Integer},
    {saved_keys::kOldLoginTime, SavedKey::Kind::String},
    {saved_keys::kQuestProgressionPrefix, SavedKey::Kind::Integer},
    {saved_keys::kQuestCollectedPrefix, SavedKey::Kind::Integer},
    {saved_keys::kTimeServer, SavedKey::Kind::String},
}};

} // namespace hailstone
