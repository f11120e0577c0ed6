// The player's level: the count of blocks destroyed toward the next level, the level-up with its
// bonus, and the game over when the count falls below zero.
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/decimal.hpp"
#include "foundation/shown.hpp"

#include <cstdint>

namespace hailstone {

class LevelBar : public Component {
public:
    // The one level bar of the game; empty until its object is created.
    static Ref<LevelBar> _instance;

    Ref<Slider> fillImage; // destroyed / needed
    Ref<UiText> lv1;       // "LEVEL  " and the level
    // A level-up is taken only while this is inactive; it is switched off at start and at every
    // level-up.
    Ref<GameObject> upgradeButton;
    // Blocks destroyed in this level, less the bottom penalties; below zero means game over.
    int32_t destroyedBlocks = 0;
    int32_t level = 0;
    int32_t allBlocksToUpgrade = 10; // blocks needed to complete the current level
    Ref<GameObject> upgradePanel;
    Ref<GameObject> upgradeEffect;
    Ref<GameObject> gameOverPanel;
    Ref<GameObject> gameOverEffect;
    Ref<UiText> upgradeBonus; // the level-up bonus in suffix form
    Ref<UiText> progress;     // "37 / 110"

    void OnCreate() override;
    // Loads the level and the count. A stored count outside 0 .. the requirement less one (a
    // negative one, or one at or above the requirement, as an import may bring) is held inside
    // that range, with an error line: it would open the game-over or level-up panel in
    // the first frame, whose frozen clock would keep the loading screen over the game for good.
    void OnStart() override;
    // Runs at time scale 0 too: the bar, the level-up, the game over and the progress text.
    void OnFrame() override;

    // Pays the bonus of the (already raised) level and starts the next level.
    void OnUpgrade();
    // Shows the game-over panel and restarts the count at 5; level and money stay.
    void OnGameOver();
    // Offers a rewarded video paying the bonus of the level before the one just reached.
    void DoubleMoney();
    // Lets play run again after the level-up or game-over panel froze it.
    void SetTimeScaleBack();

    // Blocks needed to complete `level`: 100 at level 0, rising to 850 from level 69 on.
    static int32_t BlocksNeededFor(int32_t level);
    // max(850 x level^2, 800).
    static Decimal LevelUpBonus(int32_t level);

    static Decimal DecPow(const Decimal& num, int32_t p) { return hailstone::DecPow(num, p); }

private:
    // What the progress text was last made from.
    ShownFrom progressShown_;
};

} // namespace hailstone
