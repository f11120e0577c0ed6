// The quests screen: the ten quests as rows of a list that scrolls, each with its goal, its bar,
// its reward and the reward button, the completed mark and the lock cover.
#pragma once

namespace hailstone {

class GameObject;
class Scene;
class Statistics;

// Fills `container` with the scrolling list of quests and gives them to the wallet, in the list's
// order.
void BuildQuestList(Scene& scene, GameObject& container, Statistics& wallet);

// The quests screen over the play field, with its title and a close button, opened by a button
// above the upgrade panel; hidden at the start. Holds the list.
void BuildQuestsScreen(Scene& scene, GameObject& canvas, Statistics& wallet);

} // namespace hailstone
