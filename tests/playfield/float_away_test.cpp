#include "engine/core/game_object.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_text.hpp"
#include "playfield/float_away.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace hailstone {
namespace {

constexpr float kFrame = 0.25f;

// A notice rises and fades every text it shows, on itself and on its active descendants, and goes
// once its lifetime has passed; a text on an inactive child keeps its colour.
TEST(FloatAwayTest, RisesFadesItsShownTextsAndGoes) {
    Scene scene;
    GameObject& notice = scene.Instantiate([](GameObject& object) {
        auto& fade = object.AddComponent<FloatAway>();
        fade.lifetime = 1.0f;
        fade.riseSpeed = 2.0f;
        object.AddComponent<UiText>();
    });
    GameObject& shown = scene.CreateObject("Shown", notice.SelfRef());
    GameObject& grandchild = scene.CreateObject("Grandchild", shown.SelfRef());
    GameObject& hidden = scene.CreateObject("Hidden", notice.SelfRef());
    auto& ownText = *notice.GetComponent<UiText>();
    auto& shownText = shown.AddComponent<WorldText>();
    auto& deepText = grandchild.AddComponent<WorldText>();
    auto& hiddenText = hidden.AddComponent<WorldText>();
    hidden.SetActive(false);
    const Ref<GameObject> handle = notice.SelfRef();

    scene.Frame(kFrame); // starts it: the removal is asked for a lifetime ahead
    scene.Frame(kFrame);
    EXPECT_FLOAT_EQ(notice.LocalPosition().y, 2.0f * 2.0f * kFrame);
    for (const Color* color : {&ownText.color, &shownText.color, &deepText.color}) {
        EXPECT_FLOAT_EQ(color->a, 0.5f);
    }
    EXPECT_FLOAT_EQ(hiddenText.color.a, 1.0f);

    scene.Frame(kFrame);
    scene.Frame(kFrame);
    EXPECT_TRUE(handle) << "a lifetime from its start has not passed yet";
    scene.Frame(kFrame);
    EXPECT_FALSE(handle) << "removed once its lifetime has passed";
}

// Notices placed on top of each other in one layer end up one above the other, so "-10%" and
// "-10%" never read as "-1010%"; one placed apart stays where it was put.
TEST(FloatAwayTest, NoticesPlacedOverEachOtherStackInsteadOfOverlapping) {
    Scene scene;
    GameObject& layer = scene.CreateObject("Layer");
    layer.AddComponent<RectTransform>();
    const auto place = [&](Vec2 at) -> RectTransform& {
        GameObject& notice = scene.CreateObject("Notice", layer.SelfRef());
        auto& rect = notice.AddComponent<RectTransform>();
        rect.SetSizeDelta({300.0f, 80.0f});
        rect.SetAnchoredPosition(at);
        StackAboveOthers(notice);
        return rect;
    };
    const std::vector<RectTransform*> notices{&place({0.0f, 150.0f}), &place({40.0f, 160.0f}),
                                              &place({-100.0f, 145.0f})};
    for (std::size_t i = 0; i < notices.size(); ++i) {
        for (std::size_t j = i + 1; j < notices.size(); ++j) {
            const Vec2 gap = notices[i]->AnchoredPosition() - notices[j]->AnchoredPosition();
            EXPECT_FALSE(std::abs(gap.x) < 300.0f && std::abs(gap.y) < 80.0f)
                << "notices " << i << " and " << j << " overlap";
        }
    }
    EXPECT_EQ(notices[1]->AnchoredPosition().x, 40.0f) << "it only moves up";
    EXPECT_EQ(place({700.0f, 150.0f}).AnchoredPosition(), (Vec2{700.0f, 150.0f}));
}

} // namespace
} // namespace hailstone
