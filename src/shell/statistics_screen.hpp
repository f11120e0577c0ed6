// The statistics screen, opened from the settings panel: the lifetime statistics, one line each,
// refreshed while it is shown.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace hailstone {

class LifetimeStats;

// The lines of the screen, top to bottom: the label of each and what it shows.
struct StatisticsLine {
    std::string_view label;
    std::string (*value)(const LifetimeStats& stats);
};
inline constexpr std::size_t kStatisticsLines = 13;
const std::array<StatisticsLine, kStatisticsLines>& StatisticsLines();

// Whole seconds as hours and minutes in the language of now: "3 h 25 min".
std::string HoursAndMinutes(int64_t seconds);

class StatisticsScreen : public Component {
public:
    // Scene settings: the value text of each line, in the order of StatisticsLines().
    std::array<Ref<UiText>, kStatisticsLines> values;

    void OnEnable() override;
    void OnFrame() override;

    // Bound to the screen's close button.
    void Close();

private:
    void Refresh();
};

} // namespace hailstone
