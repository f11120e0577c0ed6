#include "playfield/float_away.hpp"

#include "engine/game_object.hpp"
#include "engine/rect_transform.hpp"
#include "engine/scene.hpp"
#include "engine/ui_text.hpp"
#include "engine/world_text.hpp"

#include <algorithm>

namespace hailstone {

namespace {

// Sets the alpha of every text on `object` and on its descendants that are active in the
// hierarchy, walking the objects in place rather than listing the texts at every frame.
void FadeTexts(const GameObject& object, float alpha) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (auto* text = component.As<UiText>()) {
            text->color.a = alpha;
        }
        if (auto* text = component.As<WorldText>()) {
            text->color.a = alpha;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        if (const GameObject& child = object.Child(i); child.ActiveSelf()) {
            FadeTexts(child, alpha);
        }
    }
}

} // namespace

void FloatAway::OnStart() {
    GetScene().Remove(Object(), lifetime);
}

void FloatAway::OnFrame() {
    const float dt = GetScene().time.deltaTime;
    age_ += dt;
    // A widget is placed by its rectangle, anything else by its transform.
    if (auto* rect = Object().GetComponent<RectTransform>()) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + Vec2{0.0f, riseSpeed * dt});
    } else {
        const Vec2 at = Object().LocalPosition();
        Object().SetLocalPosition({at.x, at.y + riseSpeed * dt});
    }
    // A component gets its frame call only while its object is active in the hierarchy.
    FadeTexts(Object(), std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f));
}

} // namespace hailstone
