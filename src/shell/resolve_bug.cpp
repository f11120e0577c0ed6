#include "shell/resolve_bug.hpp"

#include "engine/scene.hpp"

namespace hailstone {

namespace {

constexpr float kUnseenLongest = 180.0f;
constexpr Vec2 kContentPlace{350.0f, 0.0f};

void SetShown(const Ref<GameObject>& panel, bool shown) {
    if (panel) {
        panel->SetActive(shown);
    }
}

} // namespace

void ResolveBug::OnStart() {
    // Each panel is made active once, so what it holds is created before the player opens it.
    SetShown(a, false);
    SetShown(b, true);
    SetShown(b, false);
    SetShown(a, true);
    if (content) {
        content->SetLocalPosition(kContentPlace);
    }
}

void ResolveBug::OnFrame() {
    if (b && b->ActiveSelf()) {
        timer = 0.0f;
    }
    timer += GetScene().time.deltaTime;
    if (timer > kUnseenLongest) {
        timer = 0.0f;
        SetShown(b, true);
        SetShown(a, false);
        SetShown(c, false);
        if (switched) {
            switched();
        }
    }
}

} // namespace hailstone
