/*
 * Flips the holder's active flag; without a holder a press does nothing.
 */
#include "shell/settings_button.hpp"

namespace hailstone {

void SettingsButton::ChangeState() {
    if (holder) {
        holder->SetActive(!holder->ActiveSelf());
    }
}

} // namespace hailstone
