#include "playfield/float_away.hpp"

#include "engine/core/game_object.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"

#include <algorithm>

namespace hailstone {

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
    const float alpha = std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f);
    Object().ForEachComponentInChildren<UiText>([alpha](UiText& text) { text.color.a = alpha; });
    Object().ForEachComponentInChildren<WorldText>(
        [alpha](WorldText& text) { text.color.a = alpha; });
}

} // namespace hailstone
