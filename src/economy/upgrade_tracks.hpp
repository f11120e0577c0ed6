// The six upgrade tracks in one table: how each is named, stored, capped, priced and shown. The
// wallet buys and refreshes through it, the upgrade panel builds a cell per row and the built-in
// player shops from it. The highest levels are the stored levels' ranges (saved_keys.hpp), which
// the save checker reads. The wallet's own members (maxBallNumLevel, priceBallNum,
// UpgradeMaxBallNum, ...) stay the interface; a row only points at them.
#pragma once

#include "economy/statistics.hpp"
#include "foundation/saved_keys.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace hailstone {

struct UpgradeTrack {
    std::string_view name;  // names the track's widgets: "MaxBallNum" gives "BuyMaxBallNumButton"
    std::string_view title; // the caption of its cell in the upgrade panel
    std::string_view key;   // the stored level
    int32_t topLevel;       // the highest level; kUncapped for a track without one
    int32_t Statistics::*level;
    Decimal Statistics::*price; // of the next level
    Ref<UiText> Statistics::*priceLabel;
    Ref<UiText> Statistics::*valueLabel; // with the level label below it
    void (Statistics::*upgrade)();       // buys one level
    void (Statistics::*refresh)();       // price, value and labels from the level

    static constexpr int32_t kUncapped = saved_ranges::kUncappedTopLevel;
};

namespace upgrade_tracks {

inline constexpr UpgradeTrack kMaxBallNum{"MaxBallNum",
                                          "Max Ball Num",
                                          saved_keys::kMaxBallNum,
                                          Statistics::kMaxBallNumTopLevel,
                                          &Statistics::maxBallNumLevel,
                                          &Statistics::priceBallNum,
                                          &Statistics::maxBallPrice,
                                          &Statistics::maxBallPieces,
                                          &Statistics::UpgradeMaxBallNum,
                                          &Statistics::SetMaxBallNum};
inline constexpr UpgradeTrack kBallDamage{"BallDamage",
                                          "Ball Damage",
                                          saved_keys::kBallDamage,
                                          UpgradeTrack::kUncapped,
                                          &Statistics::damageLevel,
                                          &Statistics::priceBallDamage,
                                          &Statistics::ballDamagePrice,
                                          &Statistics::ballDamagePieces,
                                          &Statistics::UpgradeBallDamage,
                                          &Statistics::SetBallDamage};
inline constexpr UpgradeTrack kTapDamage{"TapDamage",
                                         "Tap Damage",
                                         saved_keys::kTapDamage,
                                         UpgradeTrack::kUncapped,
                                         &Statistics::tapDamageLevel,
                                         &Statistics::priceTapDamage,
                                         &Statistics::tapDamagePrice,
                                         &Statistics::tapDamagePieces,
                                         &Statistics::UpgradeTapDamage,
                                         &Statistics::SetTapDamage};
inline constexpr UpgradeTrack kBallSpeed{"BallSpeed",
                                         "Ball Speed",
                                         saved_keys::kBallSpeed,
                                         Statistics::kBallSpeedTopLevel,
                                         &Statistics::ballSpeedLevel,
                                         &Statistics::priceBallSpeed,
                                         &Statistics::ballSpeedPrice,
                                         &Statistics::ballSpeedPieces,
                                         &Statistics::UpgradeBallSpeed,
                                         &Statistics::SetBallSpeed};
inline constexpr UpgradeTrack kOfflineIncome{"OfflineIncome",
                                             "Offline Earning",
                                             saved_keys::kOffline,
                                             Statistics::kOfflineTopLevel,
                                             &Statistics::offlineLevel,
                                             &Statistics::priceOfflineEarning,
                                             &Statistics::offlinePrice,
                                             &Statistics::offlinePercentText,
                                             &Statistics::UpgradeOfflineIncome,
                                             &Statistics::SetOfflineIncome};
inline constexpr UpgradeTrack kFireRate{"FireRate",
                                        "Fire Rate",
                                        saved_keys::kFireRate,
                                        Statistics::kFireRateTopLevel,
                                        &Statistics::fireRateLevel,
                                        &Statistics::priceFireRate,
                                        &Statistics::fireRatePrice,
                                        &Statistics::fireRatePieces,
                                        &Statistics::UpgradeFireRate,
                                        &Statistics::SetFireRate};

} // namespace upgrade_tracks

// In the order of the upgrade panel's cells.
inline constexpr std::array<UpgradeTrack, 6> kUpgradeTracks{
    upgrade_tracks::kMaxBallNum, upgrade_tracks::kBallDamage,    upgrade_tracks::kTapDamage,
    upgrade_tracks::kBallSpeed,  upgrade_tracks::kOfflineIncome, upgrade_tracks::kFireRate};

} // namespace hailstone
