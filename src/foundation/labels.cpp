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
    {"quests.locked", "레벨 {0}에서 열려요", "レベル{0}で解放", "Unlocks at level {0}"},
    {"quests.reward.boost", "2분간 수입 5배", "2分間 収入5倍", "5x income for 2 min"},
    {"quests.reward.badge", "달성 배지", "達成バッジ", "Achievement badge"},
    {"offline.duration.hoursMinutes", "{0}시간 {1}분", "{0}時間{1}分", "{0} h {1} min"},
    {"offline.duration.minutes", "{0}분", "{0}分", "{0} min"},

    // Rewarded offers.
    {"offers.watch", "광고 보기", "動画を見る", "WATCH"},
    {"offers.seconds_left", "{0}초 남음", "残り{0}秒", "{0} s left"},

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
