/*
 * Fills the reason text from the level bar's two block counts each time the panel is enabled or
 * the language changes.
 */
#include "shell/game_over_advice.hpp"

#include "economy/level_bar.hpp"
#include "foundation/fill_in.hpp"
#include "foundation/language_mgr.hpp"
#include "foundation/shown.hpp"

#include <string>

namespace hailstone {

void GameOverAdvice::OnCreate() {
    WhenLanguageChanges([self = RefTo<GameOverAdvice>()] {
        if (self) {
            self->Refresh();
        }
    });
}

void GameOverAdvice::OnEnable() {
    Refresh();
}

void GameOverAdvice::Refresh() {
    const LevelBar* bar = LevelBar::_instance.Get();
    if (bar == nullptr) {
        return;
    }
    // destroyedBlocks fills place {0} and allBlocksToUpgrade {1}; without a level bar the text
    // keeps its last wording.
    ShowText(reason,
             FillIn(LabelText("gameover.reason"), {std::to_string(bar->destroyedBlocks),
                                                   std::to_string(bar->allBlocksToUpgrade)}));
}

} // namespace hailstone
