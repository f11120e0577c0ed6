#include "economy/offline_panel.hpp"

#include "economy/shown.hpp"
#include "foundation/language_mgr.hpp"

namespace hailstone {

namespace {

// Catalogue rows of the panel's account.
constexpr int32_t kAwayForRow = 43;
constexpr int32_t kMinutesCreditedRow = 44;
constexpr int32_t kLimitReachedRow = 45;

std::string Message(int32_t row) {
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    return catalogue != nullptr ? catalogue->GetMsg(row) : std::string();
}

// The row's text with "{0}" replaced by `value`.
std::string Filled(int32_t row, const std::string& value) {
    std::string text = Message(row);
    if (const auto at = text.find("{0}"); at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

} // namespace

std::string OfflinePanel::DurationText(int64_t minutes) {
    const int64_t hours = minutes / 60;
    const std::string rest = std::to_string(minutes % 60) + " min";
    return hours > 0 ? std::to_string(hours) + " h " + rest : rest;
}

void OfflinePanel::Show(int64_t minutesAway, int64_t minutesCredited, bool limitReached) {
    ShowText(awayText, Filled(kAwayForRow, DurationText(minutesAway)));
    ShowText(creditedText, Filled(kMinutesCreditedRow, std::to_string(minutesCredited)));
    if (GameObject* note = limitNote.Get()) {
        note->SetActive(limitReached);
        if (auto* text = note->GetComponent<UiText>()) {
            text->text = Message(kLimitReachedRow);
        }
    }
}

} // namespace hailstone
