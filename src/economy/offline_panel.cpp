/*
 * Turns the minutes measured and paid by the offline payment into sentences, taking the wording
 * from the current language catalogue and filling in the numbers.
 */
#include "economy/offline_panel.hpp"

#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/shown.hpp"

namespace hailstone {

namespace {

// Catalogue rows of the panel's account.
constexpr int32_t kAwayForRow = 43;
constexpr int32_t kMinutesCreditedRow = 44;
constexpr int32_t kLimitReachedRow = 45;

const LanguageMgr* Catalogue() {
    return LanguageMgr::current.Get();
}

// Empty while there is no catalogue, so callers need no null check.
std::string Message(int32_t row) {
    return Catalogue() != nullptr ? Catalogue()->GetMsg(row) : std::string();
}

std::string Label(std::string_view name) {
    return Catalogue() != nullptr ? Catalogue()->GetLabel(name) : std::string();
}

} // namespace

std::string OfflinePanel::DurationText(int64_t minutes) {
    const std::string hours = std::to_string(minutes / 60);
    const std::string rest = std::to_string(minutes % 60);
    // 192 minutes give 3 and 12; exactly 60 give 1 and 0, while 45 use the minutes-only wording.
    return minutes >= 60 ? FillIn(Label("offline.duration.hoursMinutes"), {hours, rest})
                         : FillIn(Label("offline.duration.minutes"), {rest});
}

// The time away is uncapped: 800 minutes read as 13 and 20 beside 720 credited.
void OfflinePanel::Show(int64_t minutesAway, int64_t minutesCredited, bool limitReached) {
    ShowText(awayText, FillIn(Message(kAwayForRow), {DurationText(minutesAway)}));
    ShowText(creditedText, FillIn(Message(kMinutesCreditedRow), {std::to_string(minutesCredited)}));
    if (GameObject* note = limitNote.Get()) {
        note->SetActive(limitReached);
        if (auto* text = note->GetComponent<UiText>()) {
            // Set even when the note stays hidden.
            text->text = Message(kLimitReachedRow);
        }
    }
}

} // namespace hailstone
