/*
 * Keeps running totals in memory: loaded from the store on creation, raised through static calls,
 * and copied back only when SaveNow or StoreTotals is called. The static operations reach the
 * totals through `_instance`, so events before OnCreate are dropped. Additions that are not
 * positive are ignored, the level is kept as a maximum, and added counts and amounts stop at a
 * ceiling instead of overflowing.
 */
#include "foundation/lifetime_stats.hpp"

#include "engine/scene.hpp"
#include "foundation/saved_keys.hpp"
#include "foundation/saved_values.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace hailstone {

namespace {

// Indexed by the numeric value of StatCount, so the order must match the enum; a swapped pair
// would load and save one statistic under another's key.
constexpr std::array<std::string_view, kStatCounts> kCountKeys{
    saved_keys::kStatBlocksByBall, saved_keys::kStatBlocksByLaser, saved_keys::kStatBlocksByTap,
    saved_keys::kStatBossesBeaten, saved_keys::kStatPerfectWaves,  saved_keys::kStatVideosWatched,
    saved_keys::kStatGameOvers,    saved_keys::kStatHighestLevel,  saved_keys::kStatSecondsPlayed,
    saved_keys::kStatSecondsAway,
};
constexpr std::array<std::string_view, kStatAmounts> kAmountKeys{
    saved_keys::kStatDamageDealt, saved_keys::kStatMoneyOnline, saved_keys::kStatMoneyOffline};

// Counts are held in 64 bits but stored in 32; this ceiling lets the cast in StoreTotals keep the
// value.
constexpr int64_t kMostCounted = std::numeric_limits<int32_t>::max();

} // namespace

Ref<LifetimeStats> LifetimeStats::_instance;

std::string_view StatKey(StatCount count) {
    return kCountKeys[static_cast<std::size_t>(count)];
}

std::string_view StatKey(StatAmount amount) {
    return kAmountKeys[static_cast<std::size_t>(amount)];
}

void LifetimeStats::OnCreate() {
    // Must come before the ReachLevel call below, which works through `_instance`.
    _instance = RefTo<LifetimeStats>();
    const Preferences& store = GetScene().preferences;
    for (std::size_t i = 0; i < kStatCounts; ++i) {
        counts_[i] = LoadSavedInt(store, kCountKeys[i]);
    }
    for (std::size_t i = 0; i < kStatAmounts; ++i) {
        amounts_[i] = LoadSavedAmount(store, kAmountKeys[i]);
    }
    // Progress from before the statistics were kept, or brought in by an import, has its level.
    ReachLevel(LoadSavedInt(store, saved_keys::kCurrentLevel));
}

void LifetimeStats::OnFrame() {
    if (paused_) {
        return;
    }
    unsavedSeconds_ += GetScene().time.unscaledDeltaTime;
    if (unsavedSeconds_ >= 1.0) {
        // Only whole seconds are counted and the rest is carried: 0.75 waiting plus a frame of 1.5
        // makes 2.25, so 2 is added and 0.25 stays.
        const double whole = std::floor(unsavedSeconds_);
        unsavedSeconds_ -= whole;
        Add(StatCount::SecondsPlayed, static_cast<int64_t>(whole));
    }
}

void LifetimeStats::OnApplicationPause(bool paused) {
    paused_ = paused;
}

void LifetimeStats::StoreTotals(Preferences& store) const {
    for (std::size_t i = 0; i < kStatCounts; ++i) {
        store.SetInt(kCountKeys[i], static_cast<int32_t>(counts_[i]));
    }
    for (std::size_t i = 0; i < kStatAmounts; ++i) {
        store.SetString(kAmountKeys[i], amounts_[i].ToString());
    }
}

void LifetimeStats::Add(StatCount count, int64_t by) {
    if (LifetimeStats* stats = _instance.Get(); stats != nullptr && by > 0) {
        int64_t& total = stats->counts_[static_cast<std::size_t>(count)];
        // Capping `by` first keeps the sum within 64 bits even for a huge `by`. A total of
        // 2147483640 plus 100 ends at 2147483647.
        total = std::min(kMostCounted, total + std::min(by, kMostCounted));
    }
}

void LifetimeStats::Add(StatAmount amount, const Decimal& by) {
    LifetimeStats* stats = _instance.Get();
    if (stats == nullptr || !(by > Decimal::Zero)) {
        return;
    }
    Decimal& total = stats->amounts_[static_cast<std::size_t>(amount)];
    try {
        // Whole amounts only, as the store keeps them: damage and money are whole in play.
        total = (total + by).Round();
    } catch (const std::overflow_error&) {
        // A sum past the largest Decimal is held there, as the counts are held at their own
        // ceiling.
        total = Decimal::MaxValue;
    }
}

void LifetimeStats::ReachLevel(int32_t level) {
    if (LifetimeStats* stats = _instance.Get()) {
        int64_t& highest = stats->counts_[static_cast<std::size_t>(StatCount::HighestLevel)];
        highest = std::max<int64_t>(highest, level);
    }
}

void LifetimeStats::SaveNow(Preferences& store) {
    if (const LifetimeStats* stats = _instance.Get()) {
        stats->StoreTotals(store);
    }
}

} // namespace hailstone
