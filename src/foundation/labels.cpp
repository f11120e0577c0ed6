#include "foundation/labels.hpp"

namespace hailstone {

namespace {

// One line per label: name, Korean, Japanese, English. Names are "area.what"; keep each area's
// lines together and add new ones at the end of their area. A text may hold {0}, {1} ... that code
// fills in (see FillIn), so word order can differ per language.
constexpr Label kLabels[] = {
    // The shell: exit dialog, settings panel, language choice.
    {"settings.language.device", "기기 설정", "端末の設定", "DEVICE"},
    {"settings.language.korean", "한국어", "한국어", "한국어"},
    {"settings.language.japanese", "日本語", "日本語", "日本語"},
    {"settings.language.english", "English", "English", "English"},
    {"settings.sound", "사운드", "サウンド", "SOUND"},

    // Quests and offline earnings.

    // Rewarded offers.

    // Statistics, number formats and display settings.
};

} // namespace

std::span<const Label> AllLabels() {
    return kLabels;
}

const Label* FindLabel(std::string_view name) {
    for (const Label& label : kLabels) {
        if (label.name == name) {
            return &label;
        }
    }
    return nullptr;
}

} // namespace hailstone
