/*
 * Builds a hint card and a translucent highlight on the canvas, both hidden, then the guide
 * component that receives references to them. The guide lives under `game`, so it sleeps as long
 * as that object does.
 */
#include "scene/guide_scene.hpp"

#include "engine/graphics/shape_names.hpp"
#include "engine/scene.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/languaage_settext.hpp"
#include "scene/layout.hpp"
#include "scene/panel_builders.hpp"
#include "scene/widget_builders.hpp"
#include "shell/first_session_guide.hpp"

namespace hailstone {

void BuildGuideScene(Scene& scene, GameObject& game, GameObject& canvas) {
    using namespace layout;
    constexpr Vec2 kCardSize{980.0f, 190.0f};
    const auto [card, text] =
        MakeHintCard(scene, "GuideCard", canvas, {0.5f, 0.0f}, {0.0f, 0.0f}, kCardSize);
    // Pivot at the bottom middle: the card's position names its lower edge, and its 190 units of
    // height extend upwards.
    card.GetComponent<RectTransform>()->SetPivot({0.5f, 0.0f});
    AddCatalogueText(text, {-1, "guide.aim"}, 42.0f, Color::White());
    card.SetActive(false);

    GameObject& highlight =
        AnchoredWidget(scene, "GuideHighlight", canvas, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    highlight.GetComponent<RectTransform>()->SetPivot({0.0f, 0.0f});
    // Takes no presses, so a control under the highlight can still be pressed.
    AddImage(highlight, Color{1.0f, 1.0f, 1.0f, 0.3f}, shapes::kRounded).raycastTarget = false;
    highlight.SetActive(false);

    auto& guide =
        scene.CreateObject("FirstSessionGuide", game.SelfRef()).AddComponent<FirstSessionGuide>();
    guide.card = card.SelfRef();
    guide.cardText = text.GetComponentRef<LanguaageSettext>();
    guide.highlight = highlight.SelfRef();
    // Above the cannon, below the top bar and the boss strip.
    guide.bottomWorldY = kFirePointY + 0.45f;
    guide.fieldTopInset = kTopBarHeight + kBossStripHeight;
}

} // namespace hailstone
