// The rewarded offers and their interface: the offer holder, and the boosters screen in the bottom
// band with its three offers.
#pragma once

#include "engine/core/game_object.hpp"
#include "engine/scene.hpp"

namespace hailstone {

// Creates ADs under `gameRoot` and fills `boostersPanel`, a hidden container of the interface (its
// texts come from the catalogue when it is first shown), with the three offers side by side.
void BuildOffersScene(Scene& scene, GameObject& gameRoot, GameObject& boostersPanel);

// A badge for each running boost along the top edge of `topBar`, with the seconds it has left;
// hidden while that boost is off.
void BuildBoostBadges(Scene& scene, GameObject& topBar);

} // namespace hailstone
