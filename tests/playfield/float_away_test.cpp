#include "engine/core/game_object.hpp"
#include "engine/graphics/world_text.hpp"
#include "engine/scene.hpp"
#include "engine/ui/ui_text.hpp"
#include "playfield/float_away.hpp"

#include <gtest/gtest.h>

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

} // namespace
} // namespace hailstone
