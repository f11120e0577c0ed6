// The wallet, the level bar and their interface: the upgrade panel in the bottom band, money and
// level in the top bar, the level-up and game-over panels, the block-speed slider and the quests.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

// Creates the economy's objects: its components under `gameRoot` and its widgets under `canvas`
// (a 1080 x 1920 reference canvas). Buttons are named so a bot can find and press them:
// "Buy<Track>Button" for the six tracks, "LevelUpContinueButton", "LevelUpDoubleButton" and
// "GameOverTryAgainButton"; the slider is "BlockSpeedSlider".
// The upgrade panel fills `upgradesPanel` and the list of quests `questsList` (the tab row's
// panels); without them, an upgrade panel of the interface band's size at the bottom of the canvas
// and the quests screen over the field.
void BuildEconomyScene(Scene& scene, GameObject& gameRoot, GameObject& canvas,
                       GameObject& upgradesPanel, GameObject& questsList);
void BuildEconomyScene(Scene& scene, GameObject& gameRoot, GameObject& canvas);

} // namespace hailstone
