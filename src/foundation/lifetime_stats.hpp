// The player's lifetime statistics, for the statistics screen: what every run so far has added
// up to. Each event is counted once, where it happens, through the static operations below (safe
// when no statistics are in the scene); the totals are kept under keys of their own and written
// by the wallet's save of the money (periodically, on pause and on close) through SaveNow.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/store/preferences.hpp"
#include "foundation/decimal.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace hailstone {

enum class StatCount : std::size_t {
    BlocksByBall,
    BlocksByLaser,
    BlocksByTap,
    BossesBeaten,
    PerfectWaves,
    VideosWatched,
    GameOvers,
    HighestLevel,  // a maximum, not a sum
    SecondsPlayed, // real seconds with the game in front, not paused
    SecondsAway,   // the time the offline earnings paid for
};
inline constexpr std::size_t kStatCounts = 10;

enum class StatAmount : std::size_t { DamageDealt, MoneyOnline, MoneyOffline };
inline constexpr std::size_t kStatAmounts = 3;

// The store key of each statistic.
std::string_view StatKey(StatCount count);
std::string_view StatKey(StatAmount amount);

class LifetimeStats : public Component {
public:
    static Ref<LifetimeStats> _instance;

    // Registers and loads the totals from the store (values out of range are held in it).
    void OnCreate() override;
    // Adds the real time of the frame to the time played, unless the game is paused.
    void OnFrame() override;
    void OnApplicationPause(bool paused) override;

    int64_t Count(StatCount count) const { return counts_[static_cast<std::size_t>(count)]; }
    const Decimal& Amount(StatAmount amount) const {
        return amounts_[static_cast<std::size_t>(amount)];
    }

    // Writes every total to `store`; part of the caller's transaction, when it has one.
    void StoreTotals(Preferences& store) const;

    static void Add(StatCount count, int64_t by = 1);
    static void Add(StatAmount amount, const Decimal& by);
    static void ReachLevel(int32_t level);
    // StoreTotals, when there are statistics in the scene.
    static void SaveNow(Preferences& store);

private:
    std::array<int64_t, kStatCounts> counts_{};
    std::array<Decimal, kStatAmounts> amounts_{};
    double unsavedSeconds_ = 0; // played time below a whole second, carried to the next frame
    bool paused_ = false;
};

} // namespace hailstone
