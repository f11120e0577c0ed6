// The number style in a scene: the stored setting picks the form, the language decides whether
// the local form applies, and without a style the suffix form is shown.
#include "engine/scene.hpp"
#include "foundation/number_style.hpp"

#include <gtest/gtest.h>

namespace hailstone {
namespace {

const Decimal kNum = Decimal::Parse("12345678");

TEST(NumberStyleTest, TheStoredSettingPicksTheFormShown) {
    Scene scene;
    auto& style = scene.CreateObject("NumberStyle").AddComponent<NumberStyle>();
    style.localUnits = LocalUnits::Korean;
    EXPECT_EQ(ShowNumber(kNum), "12.3M");
    scene.display.SetNumberFormat(scene.preferences, 1);
    EXPECT_EQ(ShowNumber(kNum), "1.23e7");
    scene.display.SetNumberFormat(scene.preferences, 2);
    EXPECT_EQ(ShowNumber(kNum), "1,234만");
    style.localUnits = LocalUnits::Japanese;
    EXPECT_EQ(ShowNumber(kNum), "1,234万");
}

TEST(NumberStyleTest, LocalInALanguageWithoutUnitsShowsTheShortForm) {
    Scene scene;
    auto& style = scene.CreateObject("NumberStyle").AddComponent<NumberStyle>();
    scene.display.SetNumberFormat(scene.preferences, 2);
    EXPECT_FALSE(style.LocalOffered());
    EXPECT_EQ(ShowNumber(kNum), "12.3M");
}

TEST(NumberStyleTest, WithoutAStyleTheSuffixFormIsShown) {
    {
        Scene scene;
        scene.CreateObject("NumberStyle").AddComponent<NumberStyle>();
        scene.display.SetNumberFormat(scene.preferences, 1);
    }
    EXPECT_EQ(ShowNumber(kNum), "12.3M");
}

} // namespace
} // namespace hailstone
