/*
 * Builds the screen's value texts from a fixed table that pairs each label with a function turning
 * the lifetime statistics into a string. Refresh walks the table and the scene's value texts by
 * the same index, on enabling and then every frame. The labels are not written here, only the
 * values.
 */
#include "shell/statistics_screen.hpp"

#include "engine/core/game_object.hpp"
#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/lifetime_stats.hpp"
#include "foundation/number_style.hpp"

namespace hailstone {

namespace {

// The statistic is a template argument, so each instance is a plain function whose address fits
// StatisticsLine::value.
template <StatCount count>
std::string Whole(const LifetimeStats& stats) {
    return ShowNumber(Decimal(stats.Count(count)));
}

template <StatAmount amount>
std::string Amount(const LifetimeStats& stats) {
    return ShowNumber(stats.Amount(amount));
}

template <StatCount count>
std::string Duration(const LifetimeStats& stats) {
    return HoursAndMinutes(stats.Count(count));
}

} // namespace

const std::array<StatisticsLine, kStatisticsLines>& StatisticsLines() {
    // Built once, at the first call. A line added or moved here needs the same change in the
    // scene's value texts, which are matched by position alone.
    static const std::array<StatisticsLine, kStatisticsLines> lines{{
        {"stats.blocksByBall", &Whole<StatCount::BlocksByBall>},
        {"stats.blocksByLaser", &Whole<StatCount::BlocksByLaser>},
        {"stats.blocksByTap", &Whole<StatCount::BlocksByTap>},
        {"stats.damage", &Amount<StatAmount::DamageDealt>},
        {"stats.moneyOnline", &Amount<StatAmount::MoneyOnline>},
        {"stats.moneyOffline", &Amount<StatAmount::MoneyOffline>},
        {"stats.bosses", &Whole<StatCount::BossesBeaten>},
        {"stats.perfectWaves", &Whole<StatCount::PerfectWaves>},
        {"stats.videos", &Whole<StatCount::VideosWatched>},
        {"stats.highestLevel", &Whole<StatCount::HighestLevel>},
        {"stats.gameOvers", &Whole<StatCount::GameOvers>},
        {"stats.timePlayed", &Duration<StatCount::SecondsPlayed>},
        {"stats.timeAway", &Duration<StatCount::SecondsAway>},
    }};
    return lines;
}

std::string HoursAndMinutes(int64_t seconds) {
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    // Without a language manager the English form stands in.
    const std::string form = catalogue != nullptr ? catalogue->GetLabel("stats.hoursMinutes")
                                                  : std::string("{0} h {1} min");
    // Left-over seconds are dropped, not rounded: 12,345 s gives 205 minutes, shown as 3 h 25 min.
    const int64_t minutes = seconds / 60;
    return FillIn(form, {std::to_string(minutes / 60), std::to_string(minutes % 60)});
}

void StatisticsScreen::OnEnable() {
    Refresh();
}

// The time played goes on while the screen is open.
void StatisticsScreen::OnFrame() {
    Refresh();
}

void StatisticsScreen::Close() {
    Object().SetActive(false);
}

void StatisticsScreen::Refresh() {
    const LifetimeStats* stats = LifetimeStats::_instance.Get();
    if (stats == nullptr) {
        return;
    }
    const auto& lines = StatisticsLines();
    for (std::size_t i = 0; i < kStatisticsLines; ++i) {
        // A line with no text set in the scene is skipped, and the others keep their places.
        if (UiText* text = values[i].Get()) {
            text->text = lines[i].value(*stats);
        }
    }
}

} // namespace hailstone
