/*
 * Moves and fades a notice by game time, and finds a free place for it among its siblings. OnStart
 * schedules the removal and OnFrame animates until then; both read lifetime, so the fade ends
 * about when the object goes. StackAboveOthers sets only the starting place, and the drift builds
 * on whatever position it leaves.
 */
#include "playfield/float_away.hpp"

#include "engine/core/game_object.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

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
    // Opacity falls linearly with age: 0.75 at a quarter of the lifetime. The clamp keeps a frame
    // that runs past the end from giving a negative value.
    const float alpha = std::clamp(1.0f - age_ / lifetime, 0.0f, 1.0f);
    Object().ForEachComponentInChildren<UiText>([alpha](UiText& text) { text.color.a = alpha; });
    Object().ForEachComponentInChildren<WorldText>(
        [alpha](WorldText& text) { text.color.a = alpha; });
}

void StackAboveOthers(GameObject& notice) {
    auto* rect = notice.GetComponent<RectTransform>();
    const GameObject* layer = notice.Parent().Get();
    if (rect == nullptr || layer == nullptr) {
        return;
    }
    const Vec2 size = rect->SizeDelta();
    Vec2 at = rect->AnchoredPosition();
    // Each pass moves it above one notice it overlaps; there are only so many notices.
    const std::vector<Ref<GameObject>> others = layer->Children();
    for (std::size_t pass = 0; pass <= others.size(); ++pass) {
        std::optional<float> overlappedAt;
        for (const Ref<GameObject>& other : others) {
            const auto* otherRect = other->GetComponent<RectTransform>();
            if (other.Get() == &notice || otherRect == nullptr || !other->ActiveSelf()) {
                continue;
            }
            const Vec2 gap = otherRect->AnchoredPosition() - at;
            // Only the moved notice's size is used, so siblings are taken to be as large; edges
            // that just touch count as clear. With height 40, a start at 0 and siblings at 0 and
            // 30, y goes to 40, then 70.
            if (std::abs(gap.x) < size.x && std::abs(gap.y) < size.y) {
                overlappedAt = otherRect->AnchoredPosition().y;
                break;
            }
        }
        if (!overlappedAt) {
            break;
        }
        at.y = *overlappedAt + size.y;
    }
    rect->SetAnchoredPosition(at);
}

} // namespace hailstone
