/*
 * Turns a boost timer into a label text and a badge's visibility. OnFrame polls the timer but
 * touches the widgets only when the whole second differs from shownSeconds_; a language change
 * clears that memory to force a rewrite.
 */
#include "offers/boost_countdown.hpp"

#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/shown.hpp"
#include "offers/offer_labels.hpp"
#include "playfield/game_manager.hpp"

#include <cmath>

namespace hailstone {

namespace {

// Whole seconds left, rounded up; 0 for a boost that is off (its time keeps falling below 0).
int WholeSecondsLeft(float secondsLeft) {
    // Written as a negation so that NaN also counts as off.
    if (!(secondsLeft > 0.0f)) {
        return 0;
    }
    // Capped before the cast, which keeps huge times within int.
    return static_cast<int>(std::ceil(std::fmin(secondsLeft, 1.0e6f)));
}

} // namespace

std::string BoostCountdown::Text(float secondsLeft, std::string_view form) {
    const int seconds = WholeSecondsLeft(secondsLeft);
    const LanguageMgr* catalogue = LanguageMgr::current.Get();
    if (seconds == 0 || catalogue == nullptr) {
        return {};
    }
    return FillIn(catalogue->GetLabel(form), {std::to_string(seconds)});
}

void BoostCountdown::OnCreate() {
    WhenLanguageChanges([self = RefTo<BoostCountdown>()] {
        if (self) {
            self->shownSeconds_.reset();
        }
    });
}

void BoostCountdown::OnFrame() {
    const GameManager* director = GameManager::_instance.Get();
    if (director == nullptr) {
        return;
    }
    const float left = boost == Boost::income ? director->boostTime : director->tapBoostTime;
    const int seconds = WholeSecondsLeft(left);
    // An empty optional equals no number, so the first frame writes even a 0 and hides the badge.
    if (shownSeconds_ == seconds) {
        return;
    }
    shownSeconds_ = seconds;
    ShowText(label, Text(left, form));
    SetShown(badge, seconds > 0);
}

} // namespace hailstone
