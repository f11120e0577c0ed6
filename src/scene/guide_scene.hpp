// The first-session guide's hint card and buy-button highlight, over the field.
#pragma once

namespace hailstone {

class GameObject;
class Scene;

// Builds the guide under `game`, its widgets on `canvas`; call after the tab row's panels are
// made (the highlight is drawn over what they come to hold) and before the panels and dialogs
// that should cover the card.
void BuildGuideScene(Scene& scene, GameObject& game, GameObject& canvas);

} // namespace hailstone
